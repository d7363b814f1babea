#pragma once
#include <ostream>
#include <string>

#include "tools/builder/BuildOptions.h"

namespace tarnix {

// Writes the saver file that `options` describe. The summary, and the renames of pictures of the
// same name, go to `log` unless the options ask for quiet; on a `terminal` also one progress line
// redrawn in place. Each picture left out goes to `warnings` with the reason, quiet or not.
// Throws TBuildUsageError for a mistake on the command line, TPackageWriteError (or another
// exception) for an input that cannot be read or an output that cannot be written; the output
// path is then left as it was.
void BuildSaver(const BuildOptions& options, std::ostream& log, std::ostream& warnings, bool terminal = false);

// The runtime installed beside the running builder.
std::string DefaultRuntimePath();

}  // namespace tarnix

#pragma once
#include <ostream>
#include <string>

#include "tools/builder/BuildOptions.h"

namespace tarnix {

// Writes the saver file that `options` describe. Progress lines go to `log` unless the options
// ask for quiet. Throws TBuildUsageError or TPackageWriteError with a message for the user; the
// output path is then left as it was.
void BuildSaver(const BuildOptions& options, std::ostream& log);

// The runtime installed beside the running builder.
std::string DefaultRuntimePath();

}  // namespace tarnix

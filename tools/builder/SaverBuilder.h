#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/builder/BuildOptions.h"

namespace tarnix {

// Writes the saver file that `options` describe. The summary, and the renames of pictures of the
// same name, go to `log` unless the options ask for quiet; on a `terminal` also one progress line
// redrawn in place. Each picture left out goes to `warnings` with the reason, quiet or not.
// Throws TBuildUsageError for a mistake on the command line, TPackageWriteError (or another
// exception) for an input that cannot be read or an output that cannot be written; the output
// path is then left as it was. `fraction`, when given, hears how much of the work is done (0 to 1:
// the first half checks the pictures, the second writes the file, each by bytes read).
using BuildFraction = std::function<void(double done)>;
void BuildSaver(const BuildOptions& options, std::ostream& log, std::ostream& warnings, bool terminal = false,
                const BuildFraction& fraction = {});

// The value the builder writes for `key` when neither the starting settings nor --set give one;
// nothing for a key left to the runtime's own default. `withCaptions`: the saver has captions.
std::optional<std::string> BuilderDefault(const SettingKey& key, bool withCaptions);

// The music files of an input as the builder takes them: a file as given, or the music files
// directly inside a folder, by name. Throws as BuildSaver does for a missing input or a folder
// without music.
std::vector<std::string> MusicFilesOf(const std::string& input);

// The runtime installed beside the running builder.
std::string DefaultRuntimePath();

}  // namespace tarnix

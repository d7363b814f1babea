#pragma once
#include <string>

namespace tarnix {

// Folders end with "/".
// The program's library folder, the first that exists of: <exe dir>/../lib/tarnix/, the folder
// recorded in the program's file when it was written as a copy of an installed runtime (a saver
// file), and the library folder of the installation prefix it was built for. When none exists:
// <exe dir>/../lib/tarnix/. Never written.
std::string GetSystemFolder();
// The folder of the running program's own file.
std::string GetExeFolder();
// The system's temporary folder: ${TMPDIR:-/tmp}/.
std::string GetTempFolder();

// The library folder that a copy of the runtime image `image`, read from `runtimePath`, should
// record: the runtime's own <dir>/../lib/tarnix/ as an absolute path when it exists, else the folder
// the image already records; empty when neither is known.
std::string LibraryFolderOf(const std::string& runtimePath, const std::string& image);
// The library folder recorded in a runtime image; empty when it records none or is no runtime.
std::string RecordedLibraryFolder(const std::string& image);
// Records `folder` in the runtime image `image`; false (and `image` unchanged) when `image` is no
// runtime of this program or the folder is too long to record.
bool RecordLibraryFolder(std::string& image, const std::string& folder);

}  // namespace tarnix

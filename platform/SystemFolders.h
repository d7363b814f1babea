#pragma once
#include <string>
#include <vector>

namespace tarnix {

// Folders end with "/".
// The folders the program's libraries are looked up in, in this order: the installation's library
// folder recorded in the program's file (a saver file written as a copy of an installed runtime),
// <exe dir>/../lib/tarnix/, and the library folder of the installation prefix the program was
// built for. Each library file is taken from the first trusted folder that holds it. Never written.
std::vector<std::string> LibrarySearchFolders();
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

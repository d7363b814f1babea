#pragma once
#include <string>

namespace tarnix {

// Folders end with "/".
// The program's library folder: <exe dir>/../lib/tarnix/ when it exists, else the build tree's or the
// installation's library folder when that exists, else <exe dir>/../lib/tarnix/. Never written.
std::string GetSystemFolder();
// The folder of the running program's own file.
std::string GetExeFolder();
// The system's temporary folder: ${TMPDIR:-/tmp}/.
std::string GetTempFolder();

}  // namespace tarnix

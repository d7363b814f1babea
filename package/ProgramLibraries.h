#pragma once
// The program's own libraries (the MP3 decoder library, the password module): looked up by file
// name in the program's library folders, each file from the first trusted folder that holds it.
// Nothing from a package is ever loaded.
#include <string>
#include <vector>

namespace tarnix {

inline constexpr const char* DecoderLibraryName = "libmpegdll.so";

// The folders searched, in order: SystemFolder alone when it is set (a test's own library folder),
// else the installation's folders (LibrarySearchFolders).
std::vector<std::string> ProgramLibraryFolders();

// The real path of the trusted file `fileName` from the first of those folders that holds one;
// empty when none does. Folders refused for trust are named on standard error.
std::string FindProgramLibrary(const std::string& fileName);

}  // namespace tarnix

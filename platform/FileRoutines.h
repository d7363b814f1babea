#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnix {

bool FileExists(const std::string& path);       // a regular file (after following links)
bool DirectoryExists(const std::string& path);  // a folder (after following links)

// Clears `list` and adds the names of the files in `folder` that match `mask` ("*" and "?" wildcards;
// "*.*" matches every name); folders are skipped. Names are whole when `withExtension`, else cut before
// their last dot. Order as the file system returns them. A missing folder gives an empty list.
void ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list,
               bool withExtension);

// Writes exactly `bytes` to `path`, creating or replacing it; an empty text writes nothing.
// Raises std::system_error on failure.
void WriteTextToFile(std::string_view bytes, const std::string& path);

// The name a file manager shows for the file: its own file name (at most 260 bytes); `path` itself when
// the file cannot be found.
std::string ShellDisplayName(const std::string& path);

}  // namespace tarnix

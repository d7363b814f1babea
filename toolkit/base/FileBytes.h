#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tarnix {

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Writes all of `bytes` to the open file, going on after interrupted or partial writes. False,
// with errno set, when the file takes no more.
bool WriteAll(int fd, std::string_view bytes);

// Replaces `path` with exactly `bytes` so that readers see either the old file or the new one, never a
// half-written file: the bytes go to a temporary file beside it, which is then renamed over it.
// Throws std::system_error on failure, leaving the old file as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace tarnix

/*
 * Decides which typed texts may be opened as an address and starts the desktop's handler for one.
 * ShellOpen does no checking of its own, so a text from outside belongs through WebAddress first.
 */
#include "platform/ShellOpen.h"

#include <spawn.h>

#include "toolkit/base/TextCase.h"

extern char** environ;

namespace tarnix {

std::optional<std::string> WebAddress(std::string_view text) {
  if (text.empty() || text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  const std::string lower = LowerCase(text);
  if (lower.starts_with("mailto:")) return std::string(text);
  const size_t scheme = lower.find("://");
  if (scheme == std::string::npos) {
    // A bare host (www.example.com) is a web address; a scheme of its own (file:, javascript:) is refused.
    const size_t colon = lower.find(':');
    if (colon != std::string::npos && colon < lower.find_first_of("/.")) return std::nullopt;
    return "http://" + std::string(text);
  }
  const std::string_view name = std::string_view(lower).substr(0, scheme);
  if (name == "http" || name == "https" || name == "ftp") return std::string(text);
  return std::nullopt;
}

std::optional<pid_t> ShellOpen(const std::string& address) {
  char program[] = "xdg-open";
  // The argument vector takes writable strings, hence the copy.
  std::string argument = address;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  return pid;
}

}  // namespace tarnix

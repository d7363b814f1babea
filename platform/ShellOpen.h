#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarnix {

// The address that opening `text` as a web or mail address hands to the desktop: a "mailto:" address
// or an http, https or ftp address as it stands, a text without a scheme (such as www.example.com)
// as an http address. Nothing for an empty text, a line break, or another scheme (file:, javascript:
// and the like), which would open local files or programs rather than a page or a new mail.
std::optional<std::string> WebAddress(std::string_view text);

// Starts the desktop's default handler for `address`: the program "xdg-open" found on PATH, with
// the address as its one argument (an argument vector, never a shell). Answers the started process,
// which the caller reaps, or nothing when it cannot be started.
std::optional<pid_t> ShellOpen(const std::string& address);

}  // namespace tarnix

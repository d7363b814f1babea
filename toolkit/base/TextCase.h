#pragma once
#include <string>
#include <string_view>

namespace tarnix {

// ASCII-only case folding: names in settings files and key paths compare case-insensitively,
// while bytes outside ASCII (any legacy code page or UTF-8) pass through untouched.
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

}  // namespace tarnix

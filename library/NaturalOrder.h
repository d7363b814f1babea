#pragma once
#include <string_view>

namespace tarnix {

// Natural order of names, as file managers sort them: runs of digits compare by their number
// ("img9" before "img10"), letters compare without regard to ASCII case; names equal under
// these rules fall back to plain byte order, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

// Natural order of paths, one folder level at a time ("a/b/x" before "a/c", "a2/x" before "a10/x").
bool NaturalPathLess(std::string_view a, std::string_view b);

}  // namespace tarnix

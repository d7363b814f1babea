#pragma once
#include <string>

namespace tarnix {

// The full path of the running program's own file (/proc/self/exe); empty when it cannot be read.
std::string OwnProgramPath();

}  // namespace tarnix

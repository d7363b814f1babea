#pragma once
#include <cstdint>

namespace tarnix {

// The file name of the password module looked up in the program's library folder.
inline constexpr const char* PasswordModuleName = "libscrpassword.so";

// Runs the password-change dialog of the installed password module for ParentWindow. -1 when no
// call was made (no module, or no "PwdChangePasswordA" in it), else the module's answer. Every
// failure is silent.
int32_t ChangeScreenSaverPassword();

}  // namespace tarnix

// A stand-in for the installed password module: answers with the window it was given, and -2
// when the saver's name is not the one the call contract fixes.
#include <cstdint>
#include <cstring>

extern "C" int32_t PwdChangePasswordA(const char* name, uint32_t window, uint32_t, uint32_t) {
  return std::strcmp(name, "SCRSAVE") == 0 ? static_cast<int32_t>(window) : -2;
}

#include "app/ScreenSaverPassword.h"

#include "package/RunState.h"
#include "toolkit/base/DynamicLibrary.h"

namespace tarnix {

int32_t ChangeScreenSaverPassword() {
  try {
    // Only the installation's own folder: an empty one must not fall back to the library search path.
    std::string folder = SystemFolder;
    if (folder.empty()) return -1;
    if (folder.back() != '/') folder += '/';
    DynamicLibrary module(folder + PasswordModuleName);
    if (!module.Loaded()) return -1;
    using ChangePassword = int32_t (*)(const char*, uint32_t, uint32_t, uint32_t);
    auto change = module.Function<ChangePassword>("PwdChangePasswordA");
    if (!change) return -1;
    return change("SCRSAVE", ParentWindow, 0, 0);
  } catch (...) {
    return -1;
  }
}

}  // namespace tarnix

#include "show/ScreenSaverPassword.h"

#include <optional>

#include "package/ProgramLibraries.h"
#include "package/RunState.h"
#include "toolkit/base/DynamicLibrary.h"
#include "toolkit/base/PreferenceStore.h"
#include "toolkit/ui/Display.h"

namespace tarnix {

namespace {

// The password module of the installation's own library folders, from a trusted folder only; never
// the system's library search path, which could load a foreign module.
std::optional<DynamicLibrary> LoadPasswordModule() {
  const std::string file = FindProgramLibrary(PasswordModuleName);
  if (file.empty()) return std::nullopt;
  DynamicLibrary module(file);
  if (!module.Loaded()) return std::nullopt;
  return module;
}

bool PasswordRequired() {
  const auto key = PreferenceKey::Open("Control Panel\\desktop", false);
  return key && key->ValueExists("ScreenSaveUsePassword") && key->ReadDword("ScreenSaveUsePassword") != 0;
}

// A run that draws for a preview host never counts as a running saver and never closes through
// the password question. A stand-alone show started with a window argument is still a show: it
// would otherwise never close at all.
bool OwnedByPreviewHost() { return ParentWindow != 0 && !RunAsExe; }

void StepCursor(bool show) {
  if (Display* display = CurrentDisplay()) display->ShowCursor(show);
}

}  // namespace

bool VerifyScreenSaverPassword(TopWindow& window, bool showCursorWhileAsking) {
  if (OwnedByPreviewHost()) return false;
  try {
    if (!PasswordRequired()) return true;
  } catch (...) {
    return true;  // a value of another type, an unreadable store
  }
  if (showCursorWhileAsking) StepCursor(true);
  bool answer = true;
  try {
    if (auto module = LoadPasswordModule()) {
      using Verify = int32_t (*)(uint32_t);
      if (auto verify = module->Function<Verify>("VerifyScreenSavePwd"))
        answer = (verify(uint32_t(window.NativeId())) & 0xFF) != 0;
    }
  } catch (...) {
    answer = true;
  }
  if (showCursorWhileAsking) StepCursor(false);
  return answer;
}

void SetScreenSaverRunning(bool stop, bool touchCursor) {
  const bool running = !stop && !OwnedByPreviewHost();
  if (Display* display = CurrentDisplay()) display->SetScreenSaverRunning(running);
  if (touchCursor) StepCursor(!running);
}

int32_t ChangeScreenSaverPassword() {
  try {
    auto module = LoadPasswordModule();
    if (!module) return -1;
    using ChangePassword = int32_t (*)(const char*, uint32_t, uint32_t, uint32_t);
    auto change = module->Function<ChangePassword>("PwdChangePasswordA");
    if (!change) return -1;
    return change("SCRSAVE", ParentWindow, 0, 0);
  } catch (...) {
    return -1;
  }
}

}  // namespace tarnix

#pragma once
#include <cstdint>

namespace tarnix {

class TopWindow;

// The file name of the password module looked up in the program's library folder. It exports
// "VerifyScreenSavePwd" (asks for the password, modal; true when accepted) and
// "PwdChangePasswordA" (the password-change dialog).
inline constexpr const char* PasswordModuleName = "libscrpassword.so";

// Whether the show may close: false at once in a run for a preview host (ParentWindow not 0, and
// not a stand-alone show); true
// when no password is asked for ("ScreenSaveUsePassword" under "Control Panel\desktop" missing or
// 0), when no module or entry point is installed, and on every failure; else the module's answer.
// With showCursorWhileAsking the cursor is shown while the module asks.
bool VerifyScreenSaverPassword(TopWindow& window, bool showCursorWhileAsking);

// Tells the desktop whether a screen saver runs (never in a run for a preview host) and, with
// touchCursor, shows (stop) or hides (start) the cursor by one step.
void SetScreenSaverRunning(bool stop, bool touchCursor);

// Runs the password-change dialog of the installed password module for ParentWindow. -1 when no
// call was made (no module, or no "PwdChangePasswordA" in it), else the module's answer. Every
// failure is silent.
int32_t ChangeScreenSaverPassword();

}  // namespace tarnix

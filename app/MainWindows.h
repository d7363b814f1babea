#pragma once

namespace tarnix {

// The main windows the entry can open; exactly one is opened per run.
enum class MainWindow {
  SettingsDialog,  // run modes 1 and 2
  FullscreenShow,  // run mode 3 and the stand-alone ".EXE"
  Preview,         // run mode 4
  StaticPreview,   // run mode 4 when "Build_UseStaticPreview" names a usable picture
  HackWindow,      // run mode 6: THackForm in Display::CreateChildWindow of the daemon's window
};

// Creates `window` as the application's main window and runs the message loop until it closes.
// Raises std::runtime_error when no display can be opened.
void RunMainWindow(MainWindow window);

}  // namespace tarnix

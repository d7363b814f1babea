#include "app/MainWindows.h"

#include <iostream>

#include "show/ImageConfigFormP.h"

namespace tarnix {
namespace {

const char* WindowName(MainWindow window) {
  switch (window) {
    case MainWindow::SettingsDialog: return "settings dialog";
    case MainWindow::FullscreenShow: return "full-screen show window";
    case MainWindow::Preview: return "preview window";
    case MainWindow::StaticPreview: return "static preview window";
    case MainWindow::HackWindow: return "show in the daemon's window";
  }
  return "window";
}

}  // namespace

void RunMainWindow(MainWindow window) {
  if (window == MainWindow::SettingsDialog) {
    RunSettingsDialog();
    return;
  }
  std::cout << "tarnix: the " << WindowName(window) << " is not built yet; ending after start-up"
            << std::endl;
}

}  // namespace tarnix

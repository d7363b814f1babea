#include "app/MainWindows.h"

#include <stdexcept>
#include <string>

#include "music/MusicModule.h"
#include "package/RunState.h"
#include "show/FullscreenForm.h"
#include "show/HackForm.h"
#include "show/ImageConfigFormP.h"
#include "show/PreviewForm.h"
#include "toolkit/base/AtScopeEnd.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/ShutdownSignals.h"
#include "toolkit/ui/sdl/SdlDisplay.h"

namespace tarnix {

namespace {

void RunFullscreenShow(Display& display, EventLoop& loop) {
  // The window that has the focus now gets it back when a screen-saver show ends; a stand-alone
  // show is an ordinary program and leaves the focus to the desktop.
  const bool screenSaver = RunMode == 3 && !RunAsExe;
  if (screenSaver) KeptForegroundWindow = uint32_t(display.ForegroundWindow());
  {
    TFullscreenForm form(display);
    form.OnClosed = [&loop] { loop.Quit(); };
    // A signal closes the show the way an exit does, without the password question.
    ShutdownHandler onSignal(loop, [&form](int) { form.Close(); });
    form.FormShow();
    loop.Run();
  }
  if (screenSaver && KeptForegroundWindow != 0) display.ActivateWindow(KeptForegroundWindow);
}

template <class Form>
void RunPreview(Display& display, EventLoop& loop, const char* caption) {
  std::unique_ptr<TopWindow> window = CreatePreviewWindow(display, caption);
  if (!window) return;  // the host window is gone already
  Form form(std::move(window));
  form.OnClosed = [&loop] { loop.Quit(); };
  ShutdownHandler onSignal(loop, [&loop](int) { loop.Quit(); });
  form.FormShow();
  loop.Run();
}

// The show in the window a screen-saver daemon hands over (the root window when it names none),
// until the daemon ends the program or the window goes away.
void RunHackWindow(Display& display, EventLoop& loop) {
  const uint64_t host = ParentWindow != 0 ? ParentWindow : display.RootWindow();
  std::unique_ptr<TopWindow> window = display.CreateChildWindow(host);
  if (!window) throw std::runtime_error("the window " + std::to_string(host) + " to draw the show in does not exist");
  THackForm form(std::move(window));
  form.OnClosed = [&loop] { loop.Quit(); };
  ShutdownHandler onSignal(loop, [&form](int) { form.Close(); });
  form.FormShow();
  loop.Run();
}

// Without a display the show can still be rendered; the message says how.
std::unique_ptr<Display> OpenDisplay(EventLoop& loop) {
  try {
    return OpenSdlDisplay(loop);
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string(error.what()) +
                             "; without a display, --render OUT writes the show as PNG frames or a video "
                             "(see --help)");
  }
}

}  // namespace

void RunMainWindow(MainWindow window) {
  if (window == MainWindow::SettingsDialog) {
    RunSettingsDialog();
    return;
  }
  EventLoop loop;
  std::unique_ptr<Display> display = OpenDisplay(loop);
  CurrentDisplayScope current(*display);
  // The music module's players and timers belong to this loop: they go, in order, before it does.
  const AtScopeEnd music([] { ShutDownMusic(); });
  switch (window) {
    case MainWindow::FullscreenShow:
      RunFullscreenShow(*display, loop);
      break;
    case MainWindow::Preview:
      RunPreview<TPreviewForm>(*display, loop, "PreviewForm");
      break;
    case MainWindow::StaticPreview:
      RunPreview<TCommercePreviewForm>(*display, loop, "CommercePreviewForm");
      break;
    case MainWindow::HackWindow:
      RunHackWindow(*display, loop);
      break;
    case MainWindow::SettingsDialog:
      break;
  }
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/ui/Window.h"

namespace tarnix {

class EventLoop;

// How a top-level window first appears. Bounds are in screen coordinates and give the client area.
struct WindowOptions {
  Rect Bounds{};
  bool Borderless = true;
  std::string Caption;
  // Kept out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR), from before the window is first
  // mapped, so that it holds whether a window manager runs then or later.
  bool SkipTaskbar = false;
};

// A top-level window of a Display: a Window that also has a place on the screen, a stacking band
// and a visibility. Used on the UI thread only.
class TopWindow : public Window {
 public:
  using Window::Window;
  // Moves and sizes the window; the client area follows the rectangle's size.
  virtual void SetBounds(const Rect& screen) = 0;
  virtual Rect Bounds() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Showing() const = 0;
  // Moves the window into the topmost band or out of it, without moving, sizing or activating it.
  virtual void SetTopMost(bool onTop) = 0;
  virtual bool TopMost() const = 0;
  // The window system's id of the window (an X11 window id); 0 where there is none.
  virtual uint64_t NativeId() const = 0;

  // The window system asks the window to close (its close box, or the host window of a child
  // window was destroyed). Nothing closes by itself: the handler decides.
  std::function<void()> OnCloseRequest;
};

// The window system as the program sees it, whichever backend serves it: monitors, top-level
// windows, the mouse cursor's show/hide count, the desktop's own screen saver and the window that
// was active before us. Created and used on the UI thread; it installs its event source into the
// loop it is given.
class Display {
 public:
  virtual ~Display() = default;

  // Bounds of every monitor in screen coordinates, the primary monitor first; never empty.
  virtual std::vector<Rect> Monitors() = 0;

  // A new, hidden top-level window.
  virtual std::unique_ptr<TopWindow> CreateTopWindow(const WindowOptions& options) = 0;
  // A new window inside the foreign window `hostId`, covering the host's client area and following
  // its size; it is shown at once. Null when the host does not exist.
  virtual std::unique_ptr<TopWindow> CreateChildWindow(uint64_t hostId) = 0;

  // The cursor's show/hide count, as one counter for the whole program: +1 for show, -1 for hide;
  // the cursor is visible while the count is >= 0. Returns the new count.
  virtual int32_t ShowCursor(bool show) = 0;
  // Tells the desktop that a screen saver runs (its own saver and blanking are held off) or not.
  virtual void SetScreenSaverRunning(bool running) = 0;
  virtual bool ScreenSaverRunning() const = 0;

  // The screen's root window, for a show that draws on the whole screen behind everything; 0
  // where there is none.
  virtual uint64_t RootWindow() = 0;

  // Frames per second at which what the windows show is taken, when that rate is fixed (a show
  // rendered to files is taken at its frame times, whole milliseconds of the clock from 0); 0 when
  // every presented frame reaches the screen as it comes.
  virtual int32_t FrameRate() const { return 0; }

  // The window that has the focus now (0 when unknown), and giving the focus back to one.
  virtual uint64_t ForegroundWindow() = 0;
  virtual void ActivateWindow(uint64_t id) = 0;
};

// The display the program runs on; set by start-up before any window opens. Null before that.
Display* CurrentDisplay();
void SetCurrentDisplay(Display* display);

// Makes a display the current one for a scope.
class CurrentDisplayScope {
 public:
  explicit CurrentDisplayScope(Display& display) { SetCurrentDisplay(&display); }
  ~CurrentDisplayScope() { SetCurrentDisplay(nullptr); }
  CurrentDisplayScope(const CurrentDisplayScope&) = delete;
  CurrentDisplayScope& operator=(const CurrentDisplayScope&) = delete;
};

}  // namespace tarnix

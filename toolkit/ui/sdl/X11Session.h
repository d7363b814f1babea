#pragma once
#include <SDL_video.h>

#include <cstdint>
#include <optional>

#include "toolkit/base/Geometry.h"

union SDL_Event;

namespace tarnix {

// The X11 side of the SDL backend, kept in one place so that Xlib's macros stay out of the rest.
// It holds a connection of its own beside SDL's for the calls SDL does not offer: child windows
// inside foreign windows, the active window, the window-manager check. Every X error on any
// connection of the process is reported on stderr and survived: a foreign host may vanish at any
// moment, and that must never end the process.
class X11Session {
 public:
  // Raises std::runtime_error when the X server cannot be reached.
  X11Session();
  ~X11Session();
  X11Session(const X11Session&) = delete;
  X11Session& operator=(const X11Session&) = delete;

  // Replaces whatever error handler is installed now (SDL's own one ends the process); call it
  // after SDL's video start-up. The destructor puts the previous handler back.
  void InstallErrorHandler();

  uint64_t Root() const;
  // The window's size, or nothing when it does not exist.
  std::optional<Point> WindowSize(uint64_t id);
  // The window's client area in root coordinates.
  Rect ScreenRect(uint64_t id);

  // A mapped child window of host at 0,0 of the given size (0 on failure). Children of the root
  // are left alone by the window manager.
  uint64_t CreateChild(uint64_t host, int32_t width, int32_t height);
  void ResizeWindow(uint64_t id, int32_t width, int32_t height);
  void DestroyWindow(uint64_t id);

  // _NET_ACTIVE_WINDOW of the root window; 0 when absent.
  uint64_t ActiveWindow();
  // Asks the window manager to activate the window; without one, gives it the input focus.
  void Activate(uint64_t id);
  // Whether a window manager (one that announces itself as the desktop standard asks) runs.
  bool HasWindowManager();

 private:
  void Sync();
  void* display_;  // Xlib's Display*
};

// The X window id of an SDL window (0 when it has none).
uint64_t NativeWindowOf(SDL_Window* window);
// Makes SDL's connection receive the size changes and the destruction of window id, as
// SDL_SYSWMEVENT events (which must be enabled).
void WatchWindow(SDL_Window* anyWindow, uint64_t id);

// What a window-system event says about a watched foreign window.
struct ForeignChange {
  uint64_t Window = 0;
  bool Destroyed = false;
  int32_t Width = 0, Height = 0;  // the new size, when not destroyed
};
std::optional<ForeignChange> ForeignChangeOf(const SDL_Event& event);

}  // namespace tarnix

#pragma once
#include <SDL_video.h>

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/base/Geometry.h"

union SDL_Event;

namespace tarnix {

// While one lives, every X error on any connection of the process is reported on stderr and
// survived: a foreign host may vanish at any moment, and that must never end the process. Made
// before SDL's video starts, it is the handler SDL's own one passes errors on to and the one SDL
// puts back while it closes its connections, so errors still queued then are survived as well.
class XErrorGuard {
 public:
  XErrorGuard();
  ~XErrorGuard();
  XErrorGuard(const XErrorGuard&) = delete;
  XErrorGuard& operator=(const XErrorGuard&) = delete;

 private:
  void* previous_;  // Xlib's XErrorHandler
};

// The X11 side of the SDL backend, kept in one place so that Xlib's macros stay out of the rest.
// It holds a connection of its own beside SDL's for the calls SDL does not offer: windows moved
// inside foreign windows, the active window, the window-manager check.
class X11Session {
 public:
  // Raises std::runtime_error when the X server cannot be reached.
  X11Session();
  ~X11Session();
  X11Session(const X11Session&) = delete;
  X11Session& operator=(const X11Session&) = delete;

  uint64_t Root() const;
  // The window's size, or nothing when it does not exist.
  std::optional<Point> WindowSize(uint64_t id);
  // The window's client area in root coordinates.
  Rect ScreenRect(uint64_t id);

  void MapWindow(uint64_t id);
  void UnmapWindow(uint64_t id);
  void ResizeWindow(uint64_t id, int32_t width, int32_t height);
  // Destroys the window unless it is gone already (with its host, say).
  void DestroyWindow(uint64_t id);

  // _NET_ACTIVE_WINDOW of the root window; 0 when absent.
  uint64_t ActiveWindow();
  // Asks the window manager to activate the window; without one, gives it the input focus.
  void Activate(uint64_t id);
  // Whether a window manager (one that announces itself as the desktop standard asks) runs.
  bool HasWindowManager();
  // The X resources of the server's root window as text (those of xrdb); empty when none.
  std::string Resources();

 private:
  void Sync();
  void* display_;  // Xlib's Display*
};

// The X window id of an SDL window (0 when it has none).
uint64_t NativeWindowOf(SDL_Window* window);
// A mapped child window of host at 0,0 of the given size, out of the window manager's hands; 0 on
// failure. It is made on SDL's own connection (that of anyWindow), which it tells of its exposures
// and size changes: the X server hands the events that wake SDL's wait to the client that created
// their target window.
uint64_t CreateHostedWindow(SDL_Window* anyWindow, uint64_t host, int32_t width, int32_t height);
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

#include "toolkit/ui/sdl/X11Session.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tarnix {

namespace {

int SurviveError(::Display* display, XErrorEvent* error) {
  // A window that went away (a preview's host closed, a daemon's window destroyed) is expected;
  // the program notices it by itself and ends or moves on. Drawing into it fails on the window,
  // on the drawable or on the graphics context made for it.
  const int code = error->error_code;
  if (code == BadWindow || code == BadDrawable || code == BadGC) return 0;
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error ignored: %s (request %d, resource 0x%lx)\n", text, int(error->request_code),
               error->resourceid);
  return 0;
}

::Display* Xd(void* d) { return static_cast<::Display*>(d); }

// A window-valued property of a window; 0 when it is absent.
uint64_t WindowProperty(::Display* d, ::Window w, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  uint64_t value = 0;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32 && count == 1) value = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return value;
}

// What SDL tells of its X11 side for a window, when it runs on X11.
std::optional<SDL_SysWMinfo> X11InfoOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return info;
}

// SDL's own connection, that of its event handling.
::Display* SdlConnection(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = X11InfoOf(window);
  return info ? info->info.x11.display : nullptr;
}

}  // namespace

XErrorGuard::XErrorGuard() : previous_(reinterpret_cast<void*>(XSetErrorHandler(SurviveError))) {}

XErrorGuard::~XErrorGuard() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_)); }

X11Session::X11Session() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display \"" + std::string(XDisplayName(nullptr)) + "\"");
}

X11Session::~X11Session() {
  XCloseDisplay(Xd(display_));
}

void X11Session::Sync() { XSync(Xd(display_), False); }

uint64_t X11Session::Root() const { return DefaultRootWindow(Xd(display_)); }

std::optional<Point> X11Session::WindowSize(uint64_t id) {
  XWindowAttributes a;
  if (id == 0 || !XGetWindowAttributes(Xd(display_), id, &a)) return std::nullopt;
  return Point{a.width, a.height};
}

Rect X11Session::ScreenRect(uint64_t id) {
  XWindowAttributes a;
  ::Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(Xd(display_), id, &a) ||
      !XTranslateCoordinates(Xd(display_), id, Root(), 0, 0, &x, &y, &child))
    return {};
  return {x, y, x + a.width, y + a.height};
}

void X11Session::MapWindow(uint64_t id) {
  XMapWindow(Xd(display_), id);
  Sync();
}

void X11Session::UnmapWindow(uint64_t id) {
  XUnmapWindow(Xd(display_), id);
  Sync();
}

void X11Session::ResizeWindow(uint64_t id, int32_t width, int32_t height) {
  XResizeWindow(Xd(display_), id, std::max(width, 1), std::max(height, 1));
  Sync();
}

void X11Session::DestroyWindow(uint64_t id) {
  if (!WindowSize(id)) return;
  XDestroyWindow(Xd(display_), id);
  Sync();
}

std::string X11Session::Resources() {
  const char* text = XResourceManagerString(Xd(display_));
  return text ? text : "";
}

uint64_t X11Session::ActiveWindow() { return WindowProperty(Xd(display_), Root(), "_NET_ACTIVE_WINDOW"); }

void X11Session::Activate(uint64_t id) {
  ::Display* d = Xd(display_);
  if (id == 0) return;
  if (HasWindowManager()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // the request comes from a pager-like program: honour it
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XRaiseWindow(d, id);
    XSetInputFocus(d, id, RevertToPointerRoot, CurrentTime);
  }
  Sync();
}

bool X11Session::HasWindowManager() {
  return WindowProperty(Xd(display_), Root(), "_NET_SUPPORTING_WM_CHECK") != 0;
}

uint64_t NativeWindowOf(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = X11InfoOf(window);
  return info ? info->info.x11.window : 0;
}

uint64_t CreateHostedWindow(SDL_Window* anyWindow, uint64_t host, int32_t width, int32_t height) {
  ::Display* d = SdlConnection(anyWindow);
  if (!d) return 0;
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = BlackPixel(d, DefaultScreen(d));
  a.event_mask = ExposureMask | StructureNotifyMask;
  const ::Window child =
      XCreateWindow(d, host, 0, 0, std::max(width, 1), std::max(height, 1), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
  if (!child) return 0;
  XMapWindow(d, child);
  XSync(d, False);
  // The host may have gone before the creation, which then failed.
  XWindowAttributes created;
  return XGetWindowAttributes(d, child, &created) ? child : 0;
}

void WatchWindow(SDL_Window* anyWindow, uint64_t id) {
  ::Display* d = SdlConnection(anyWindow);
  if (!d) return;
  // Keep what SDL itself selected on the window (it watches the root window too).
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, id, &a)) return;
  XSelectInput(d, id, a.your_event_mask | StructureNotifyMask);
  XFlush(d);
}

std::optional<ForeignChange> ForeignChangeOf(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify) return ForeignChange{x.xdestroywindow.window, true};
  if (x.type == ConfigureNotify && x.xconfigure.event == x.xconfigure.window)
    return ForeignChange{x.xconfigure.window, false, x.xconfigure.width, x.xconfigure.height};
  return std::nullopt;
}

}  // namespace tarnix

#include "toolkit/ui/sdl/SdlWindow.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "toolkit/ui/sdl/X11Session.h"

namespace tarnix {

namespace {

SDL_Rect ToSdl(const Rect& r) { return {r.Left, r.Top, RectWidth(r), RectHeight(r)}; }

Point SizeOf(SDL_Window* w) {
  Point size;
  SDL_GetWindowSize(w, &size.X, &size.Y);
  return size;
}

bool CoversOneMonitor(const Rect& r) {
  const std::vector<Rect> monitors = SdlMonitors();
  return std::find(monitors.begin(), monitors.end(), r) != monitors.end();
}

}  // namespace

std::vector<Rect> SdlMonitors() {
  std::vector<Rect> monitors;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) monitors.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
  }
  auto primary = std::find_if(monitors.begin(), monitors.end(),
                              [](const Rect& r) { return r.Left <= 0 && r.Top <= 0 && r.Right > 0 && r.Bottom > 0; });
  if (primary != monitors.end()) std::rotate(monitors.begin(), primary, primary + 1);
  return monitors;
}

SdlWindow::SdlWindow(EventLoop& loop, SDL_Window* window, X11Session& x11, std::vector<SdlWindow*>& registry,
                     uint64_t host)
    : TopWindow(loop, SizeOf(window).X, SizeOf(window).Y),
      window_(window),
      x11_(x11),
      registry_(registry),
      host_(host) {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot draw into a window: " + error);
  }
  // Known only now: a renderer may recreate the X window with the properties it needs.
  nativeId_ = NativeWindowOf(window_);
  SDL_RendererInfo info;
  keepsFrame_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) == "software";
  registry_.push_back(this);
}

SdlWindow::~SdlWindow() {
  std::erase(registry_, this);
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  // SDL leaves a window it did not make to its maker.
  if (host_) x11_.DestroyWindow(nativeId_);
}

void SdlWindow::RequestClose() {
  // The handler may destroy this window: call a copy.
  if (auto handler = OnCloseRequest) handler();
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      RequestClose();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SetClientSize(event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      InvalidateAll();
      break;
    default:
      break;
  }
}

void SdlWindow::HandleHostChange(const ForeignChange& change) {
  if (change.Destroyed) {
    RequestClose();
    return;
  }
  x11_.ResizeWindow(nativeId_, change.Width, change.Height);
  SetClientSize(change.Width, change.Height);
}

void SdlWindow::SetBounds(const Rect& screen) {
  if (host_) {
    x11_.ResizeWindow(nativeId_, RectWidth(screen), RectHeight(screen));
  } else {
    // A borderless window that covers one monitor exactly is made full-screen, so that a window
    // manager puts it above its panels; any other size leaves that state first. Without a window
    // manager nobody answers that request (SDL waits 100 ms for an answer on showing the window),
    // and the window's own bounds already cover the monitor.
    const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) && CoversOneMonitor(screen) &&
                            x11_.HasWindowManager();
    if (!fullScreen) SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowPosition(window_, screen.Left, screen.Top);
    SDL_SetWindowSize(window_, RectWidth(screen), RectHeight(screen));
    if (fullScreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  SetClientSize(RectWidth(screen), RectHeight(screen));
}

Rect SdlWindow::Bounds() const {
  if (host_) return x11_.ScreenRect(nativeId_);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  return {x, y, x + w, y + h};
}

void SdlWindow::Show() {
  if (host_) {
    // Mapped by hand, as Hide unmaps it: SDL would also take the keyboard focus from the host
    // when no window manager runs.
    x11_.MapWindow(nativeId_);
  } else {
    SDL_ShowWindow(window_);
    x11_.Activate(nativeId_);
  }
  InvalidateAll();
}

void SdlWindow::Hide() {
  if (host_)
    x11_.UnmapWindow(nativeId_);
  else
    SDL_HideWindow(window_);
}

bool SdlWindow::Showing() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN; }

void SdlWindow::SetTopMost(bool onTop) {
  SDL_SetWindowAlwaysOnTop(window_, onTop ? SDL_TRUE : SDL_FALSE);
  topMost_ = onTop;
}

void SdlWindow::Present(const Rect& area) {
  const Bitmap& surface = Surface();
  Rect upload = area;
  if (!texture_ || textureWidth_ != surface.Width() || textureHeight_ != surface.Height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, surface.Width(),
                                 surface.Height());
    textureWidth_ = texture_ ? surface.Width() : 0;
    textureHeight_ = texture_ ? surface.Height() : 0;
    if (!texture_) return;
    upload = surface.Bounds();
  }
  upload = IntersectRect(upload, surface.Bounds());
  if (IsRectEmpty(upload)) return;
  const SDL_Rect rect = ToSdl(upload);
  SDL_UpdateTexture(texture_, &rect, surface.Row(upload.Top) + size_t(upload.Left) * 3, int(surface.Stride()));
  if (!Showing()) return;
  if (keepsFrame_) {
    // The copy lands in the window's own surface: only the painted area goes to the server.
    SDL_RenderCopy(renderer_, texture_, &rect, &rect);
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    return;
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace tarnix

#include "toolkit/ui/sdl/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

#include "toolkit/gfx/Text.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/EventSource.h"
#include "toolkit/ui/sdl/ScreenResolution.h"
#include "toolkit/ui/sdl/SdlKeys.h"
#include "toolkit/ui/sdl/SdlWindow.h"
#include "toolkit/ui/sdl/X11Session.h"

namespace tarnix {

namespace {

MouseButton ButtonOf(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// The button held during a move, the first of left, right, middle.
MouseButton HeldButton(uint32_t state) {
  if (state & SDL_BUTTON_LMASK) return MouseButton::Left;
  if (state & SDL_BUTTON_RMASK) return MouseButton::Right;
  if (state & SDL_BUTTON_MMASK) return MouseButton::Middle;
  return MouseButton::None;
}

// One wheel notch, as the handlers count it.
constexpr int32_t kWheelDelta = 120;

class SdlDisplay final : public Display, public EventSource {
 public:
  explicit SdlDisplay(EventLoop& loop) : loop_(loop) {
    // X11 it must be: child windows of foreign windows and the active window are X11 notions.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
    // SDL would hold off the desktop's saver from start-up on; that is SetScreenSaverRunning's job.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The program has its own signal handling, and cover windows must stay when they lose focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that ends the show may come just as its window takes the focus; SDL would drop a
    // click within 10 ms of a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL's software renderer into the window's own X image (shared memory where the server
    // allows it). Left alone, SDL would put an OpenGL renderer under the window surface, which
    // recreates the X window and, on servers without a graphics card, costs several times more.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
    try {
      if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0)
        throw std::runtime_error(std::string("the display is not an X11 display but ") + SDL_GetCurrentVideoDriver());
      x11_ = std::make_unique<X11Session>();
      float dpi = 0;
      SetTextResolution(ScreenResolution(x11_->Resources(), SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0
                                                                ? std::optional<double>(dpi)
                                                                : std::nullopt));
    } catch (...) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    loop_.SetEventSource(this);
  }

  ~SdlDisplay() override {
    loop_.SetEventSource(nullptr);
    if (connectionWindow_) SDL_DestroyWindow(connectionWindow_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    x11_.reset();
  }

  std::vector<Rect> Monitors() override {
    std::vector<Rect> monitors = SdlMonitors();
    if (monitors.empty()) {
      const Point size = x11_->WindowSize(x11_->Root()).value_or(Point{});
      monitors.push_back({0, 0, size.X, size.Y});
    }
    return monitors;
  }

  std::unique_ptr<TopWindow> CreateTopWindow(const WindowOptions& options) override {
    const Rect& b = options.Bounds;
    // SDL writes the skip-taskbar state into _NET_WM_STATE as it creates the window.
    const uint32_t flags = SDL_WINDOW_HIDDEN | (options.Borderless ? SDL_WINDOW_BORDERLESS : 0) |
                           (options.SkipTaskbar ? SDL_WINDOW_SKIP_TASKBAR : 0);
    SDL_Window* window = SDL_CreateWindow(options.Caption.c_str(), b.Left, b.Top, std::max(RectWidth(b), 1),
                                          std::max(RectHeight(b), 1), flags);
    if (!window) throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
    auto top = std::make_unique<SdlWindow>(loop_, window, *x11_, windows_);
    top->SetBounds(b);
    return top;
  }

  std::unique_ptr<TopWindow> CreateChildWindow(uint64_t hostId) override {
    const std::optional<Point> size = x11_->WindowSize(hostId);
    if (!size) return nullptr;
    // A hidden window of SDL's own lends its connection to the windows made inside hosts.
    if (!connectionWindow_) connectionWindow_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!connectionWindow_) return nullptr;
    const uint64_t child = CreateHostedWindow(connectionWindow_, hostId, size->X, size->Y);
    if (!child) return nullptr;
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(child)));
    if (!window) {
      x11_->DestroyWindow(child);
      return nullptr;
    }
    auto inside = std::make_unique<SdlWindow>(loop_, window, *x11_, windows_, hostId);
    WatchWindow(window, hostId);
    // A host that vanished before the watch began sends no destruction any more.
    if (!x11_->WindowSize(hostId)) return nullptr;
    return inside;
  }

  int32_t ShowCursor(bool show) override {
    cursorCount_ += show ? 1 : -1;
    SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount_;
  }

  void SetScreenSaverRunning(bool running) override {
    if (running)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
    saverRunning_ = running;
  }
  bool ScreenSaverRunning() const override { return saverRunning_; }

  uint64_t RootWindow() override { return x11_->Root(); }
  uint64_t ForegroundWindow() override { return x11_->ActiveWindow(); }
  void ActivateWindow(uint64_t id) override { x11_->Activate(id); }

  void Poll() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Dispatch(event);
  }

  void WaitFor(uint32_t ms) override {
    if (!SDL_WaitEventTimeout(nullptr, ms >= uint32_t(INT_MAX) ? -1 : int(ms))) return;
    // The wake-up has done its job; real events stay queued for Poll.
    SDL_Event wake;
    if (SDL_PeepEvents(&wake, 1, SDL_GETEVENT, wakeEvent_, wakeEvent_) > 0) wakePending_ = false;
  }

  void Interrupt() override {
    // One queued wake-up is enough however often the loop is woken.
    if (wakePending_.exchange(true)) return;
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
  }

 private:
  SdlWindow* Find(uint32_t sdlId) const {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](SdlWindow* w) { return w->SdlId() == sdlId; });
    return it == windows_.end() ? nullptr : *it;
  }

  // Keys go to the focused window; without one known to SDL, to the first window on screen.
  SdlWindow* KeyTarget(uint32_t sdlId) const {
    if (SdlWindow* w = Find(sdlId)) return w;
    auto it = std::find_if(windows_.begin(), windows_.end(), [](SdlWindow* w) { return w->Showing(); });
    return it == windows_.end() ? nullptr : *it;
  }

  void Post(SdlWindow* window, const InputEvent& event) {
    if (window) loop_.PostInput(*window, event);
  }

  void Dispatch(const SDL_Event& e) {
    if (e.type == wakeEvent_) {
      wakePending_ = false;
      return;
    }
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (SdlWindow* w = Find(e.window.windowID)) w->HandleWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Post(KeyTarget(e.key.windowID), {e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, 0, 0,
                                         MouseButton::None, VirtualKeyOf(e.key.keysym.sym)});
        break;
      case SDL_MOUSEMOTION:
        Post(Find(e.motion.windowID), {InputKind::MouseMove, e.motion.x, e.motion.y, HeldButton(e.motion.state)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        Post(Find(e.button.windowID), {e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
                                       e.button.x, e.button.y, ButtonOf(e.button.button)});
        break;
      case SDL_MOUSEWHEEL: {
        const int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        Post(Find(e.wheel.windowID),
             {InputKind::MouseWheel, e.wheel.mouseX, e.wheel.mouseY, MouseButton::None, 0, notches * kWheelDelta});
        break;
      }
      case SDL_SYSWMEVENT:
        if (const std::optional<ForeignChange> change = ForeignChangeOf(e)) {
          // Handlers may close windows: look each one up again.
          for (SdlWindow* w : std::vector<SdlWindow*>(windows_))
            if (std::find(windows_.begin(), windows_.end(), w) != windows_.end() && w->Host() == change->Window &&
                (change->Destroyed || change->Width > 0))
              w->HandleHostChange(*change);
        }
        break;
      default:
        break;
    }
  }

  XErrorGuard errors_;  // first in, last out: it outlives SDL's video
  EventLoop& loop_;
  std::unique_ptr<X11Session> x11_;
  std::vector<SdlWindow*> windows_;
  SDL_Window* connectionWindow_ = nullptr;
  uint32_t wakeEvent_ = 0;
  std::atomic<bool> wakePending_{false};
  int32_t cursorCount_ = 0;
  bool saverRunning_ = false;
};

}  // namespace

std::unique_ptr<Display> OpenSdlDisplay(EventLoop& loop) { return std::make_unique<SdlDisplay>(loop); }

}  // namespace tarnix

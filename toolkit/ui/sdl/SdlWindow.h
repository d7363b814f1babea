#pragma once
#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "toolkit/ui/Display.h"

namespace tarnix {

class X11Session;
struct ForeignChange;

// The monitors as SDL sees them, the primary one (the one holding 0,0) first.
std::vector<Rect> SdlMonitors();

// A TopWindow shown by SDL: its surface reaches the screen through a streaming texture that only
// takes the painted area. Either a window of its own, or one inside a foreign host window, where
// SDL draws into our own child window of the host. Lives in `registry` (the display's list of its
// windows) from construction to destruction; must not outlive the display.
class SdlWindow final : public TopWindow {
 public:
  // Takes ownership of window; host is 0 for a window of its own.
  SdlWindow(EventLoop& loop, SDL_Window* window, X11Session& x11, std::vector<SdlWindow*>& registry,
            uint64_t host = 0);
  ~SdlWindow() override;

  uint32_t SdlId() const { return SDL_GetWindowID(window_); }
  uint64_t Host() const { return host_; }
  // SDL's window events for this window, and changes of its foreign host.
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleHostChange(const ForeignChange& change);

  void SetBounds(const Rect& screen) override;
  Rect Bounds() const override;
  void Show() override;
  void Hide() override;
  bool Showing() const override;
  void SetTopMost(bool onTop) override;
  bool TopMost() const override { return topMost_; }
  uint64_t NativeId() const override { return nativeId_; }

 protected:
  void Present(const Rect& area) override;

 private:
  void RequestClose();

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  X11Session& x11_;
  std::vector<SdlWindow*>& registry_;
  uint64_t host_, nativeId_ = 0;
  bool topMost_ = false;
  // The renderer keeps the last frame between presents (SDL's software renderer draws into the
  // window's own surface), so a paint copies only its area; others need the whole texture copied.
  bool keepsFrame_ = false;
};

}  // namespace tarnix

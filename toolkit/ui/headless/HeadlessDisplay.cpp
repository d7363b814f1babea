/*
 * Provides a display without a screen: top windows take their size from the options, child windows
 * from a host registered with AddHost.
 */
#include "toolkit/ui/headless/HeadlessDisplay.h"

#include "toolkit/gfx/Text.h"

namespace tarnix {

HeadlessTopWindow::HeadlessTopWindow(EventLoop& loop, const WindowOptions& options)
    : TopWindow(loop, RectWidth(options.Bounds), RectHeight(options.Bounds)), options_(options),
      bounds_(options.Bounds) {}

void HeadlessTopWindow::SetBounds(const Rect& screen) {
  bounds_ = screen;
  SetClientSize(RectWidth(screen), RectHeight(screen));
}

HeadlessDisplay::HeadlessDisplay(EventLoop& loop, std::vector<Rect> monitors)
    : loop_(loop), monitors_(std::move(monitors)) {
  // An explicitly empty list still yields one monitor, so Monitors never returns none.
  if (monitors_.empty()) monitors_.push_back({0, 0, 1280, 720});
  // Rendered frames are the same on every machine.
  SetTextResolution(96);
}

std::unique_ptr<TopWindow> HeadlessDisplay::CreateTopWindow(const WindowOptions& options) {
  return std::make_unique<HeadlessTopWindow>(loop_, options);
}

std::unique_ptr<TopWindow> HeadlessDisplay::CreateChildWindow(uint64_t hostId) {
  for (const Host& h : hosts_) {
    // The first host with the id decides the size; an unknown id gives null. The child is shown at
    // once, while a top window starts hidden.
    if (h.Id != hostId) continue;
    auto window = std::make_unique<HeadlessTopWindow>(loop_, WindowOptions{h.Area, true, {}});
    window->Show();
    return window;
  }
  return nullptr;
}

}  // namespace tarnix

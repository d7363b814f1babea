#include <memory>

#include "bench/FrameSizes.h"
#include "tests/fixtures/XvfbServer.h"
#include "toolkit/ui/Display.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/sdl/SdlDisplay.h"

namespace {

// One virtual X server as large as the largest frame, with the SDL display on it, for the whole run.
struct Screen {
  tarnix::XvfbServer Server{3840, 2160};
  tarnix::EventLoop Loop;
  std::unique_ptr<tarnix::Display> Display = tarnix::OpenSdlDisplay(Loop);
};

Screen* TheScreen() {
  static std::unique_ptr<Screen> screen = tarnix::XvfbServer::Installed() ? std::make_unique<Screen>() : nullptr;
  return screen.get();
}

// Presents the same area of a shown full-screen window again and again: the upload into the
// streaming texture, the copy to the window and the transfer to the X server.
void Present(benchmark::State& state, int w, int h, int areaSize) {
  Screen* screen = TheScreen();
  if (!screen) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  auto window = screen->Display->CreateTopWindow({{0, 0, w, h}, true, ""});
  window->Show();
  screen->Loop.ProcessMessages();
  const tarnix::Rect area = areaSize ? tarnix::Rect{w / 2 - areaSize / 2, h / 2 - areaSize / 2, w / 2 + areaSize / 2,
                                                    h / 2 + areaSize / 2}
                                     : window->ClientRect();
  for (auto _ : state) {
    window->Invalidate(area);
    window->Update();
  }
}

const bool registered = RegisterAtFrameSizes("sdl_present_frame", [](benchmark::State& s, int w, int h) {
  Present(s, w, h, 0);
}) && RegisterAtFrameSizes("sdl_present_area128", [](benchmark::State& s, int w, int h) { Present(s, w, h, 128); });

}  // namespace

#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/fixtures/XServerProcess.h"
#include "tests/fixtures/XvfbServer.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/ui/Display.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/sdl/SdlDisplay.h"
#include "tests/sdl/XClient.h"

namespace tarnix {

// An X server of the test's own (a virtual one of one screen unless a test starts another), the
// SDL display on it, and a connection of the test's own that plays the other programs on the same
// server (hosts, window managers, input devices, screenshots).
class SdlFixture : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 800, kScreenHeight = 600;

  // Starts `server`; answers why it cannot be started here, or empty once it runs.
  virtual std::string StartServer() {
    if (!XvfbServer::Installed()) return "Xvfb is not installed";
    server = std::make_unique<XvfbServer>(kScreenWidth, kScreenHeight);
    return {};
  }

  void SetUp() override {
    if (const std::string why = StartServer(); !why.empty()) GTEST_SKIP() << why;
    display = OpenSdlDisplay(loop);
    x.emplace();
  }
  void TearDown() override {
    x.reset();
    display.reset();
    server.reset();
  }

  // Runs the loop until done() holds; false when it did not within a few seconds. The X server
  // is another process: its answers take real time.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      x->Flush();
      loop.ProcessMessages();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.WaitMessage(20);
    }
  }

  // Fills the window's whole surface and shows it.
  void PaintAll(Window& w, TColor color) {
    FillRect(w.Surface(), w.ClientRect(), color);
    w.InvalidateAll();
    w.Update();
  }

  std::unique_ptr<XServerProcess> server;
  EventLoop loop;
  std::unique_ptr<Display> display;
  std::optional<XClient> x;
};

}  // namespace tarnix

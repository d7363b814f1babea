#pragma once
#include <vector>

#include "toolkit/ui/Display.h"

namespace tarnix {

// A top-level window that is never shown on a screen: its paints stay in Surface(), where tests
// and the frame renderer read them. It records what the window system would have been told.
class HeadlessTopWindow final : public TopWindow {
 public:
  HeadlessTopWindow(EventLoop& loop, const WindowOptions& options);
  void SetBounds(const Rect& screen) override;
  Rect Bounds() const override { return bounds_; }
  void Show() override { showing_ = true; }
  void Hide() override { showing_ = false; }
  bool Showing() const override { return showing_; }
  void SetTopMost(bool onTop) override { topMost_ = onTop; }
  bool TopMost() const override { return topMost_; }
  uint64_t NativeId() const override { return 0; }
  const WindowOptions& Options() const { return options_; }
  int PresentCount() const { return presents_; }

 protected:
  void Present(const Rect&) override { ++presents_; }

 private:
  WindowOptions options_;
  Rect bounds_;
  bool showing_ = false, topMost_ = false;
  int presents_ = 0;
};

// The window system of a machine without a screen: monitors given by the caller, windows that
// paint into memory, and a cursor count, saver flag and active window that are only recorded.
class HeadlessDisplay final : public Display {
 public:
  explicit HeadlessDisplay(EventLoop& loop, std::vector<Rect> monitors = {{0, 0, 1280, 720}});

  std::vector<Rect> Monitors() override { return monitors_; }
  std::unique_ptr<TopWindow> CreateTopWindow(const WindowOptions& options) override;
  // A window of the host's size; host ids name sizes given with AddHost, others do not exist.
  std::unique_ptr<TopWindow> CreateChildWindow(uint64_t hostId) override;
  int32_t ShowCursor(bool show) override { return cursorCount_ += show ? 1 : -1; }
  void SetScreenSaverRunning(bool running) override { saverRunning_ = running; }
  bool ScreenSaverRunning() const override { return saverRunning_; }
  uint64_t RootWindow() override { return 0; }
  uint64_t ForegroundWindow() override { return foreground_; }
  void ActivateWindow(uint64_t id) override { foreground_ = id; }

  int32_t FrameRate() const override { return frameRate_; }
  // The rate a rendered show takes its frames at.
  void SetFrameRate(int32_t fps) { frameRate_ = fps; }

  void AddHost(uint64_t hostId, const Rect& clientArea) { hosts_.push_back({hostId, clientArea}); }
  int32_t CursorCount() const { return cursorCount_; }
  void SetForegroundWindow(uint64_t id) { foreground_ = id; }

 private:
  struct Host {
    uint64_t Id;
    Rect Area;
  };
  EventLoop& loop_;
  int32_t frameRate_ = 0;
  std::vector<Rect> monitors_;
  std::vector<Host> hosts_;
  int32_t cursorCount_ = 0;
  bool saverRunning_ = false;
  uint64_t foreground_ = 0;
};

}  // namespace tarnix

#pragma once
#include "toolkit/ui/Window.h"

namespace tarnix {

// A window that is never shown: its paints are composed into Surface(), where tests read them.
class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(EventLoop& loop, int32_t clientWidth, int32_t clientHeight)
      : Window(loop, clientWidth, clientHeight) {}
  // Paints completed so far, each Update with an invalid area counting once.
  int PresentCount() const { return presents_; }
  Rect LastPresented() const { return lastPresented_; }

 protected:
  void Present(const Rect& area) override {
    ++presents_;
    lastPresented_ = area;
  }

 private:
  int presents_ = 0;
  Rect lastPresented_{};
};

}  // namespace tarnix

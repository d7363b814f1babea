#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix::testing {

inline TColor PixelAt(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Row(y) + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

inline Picture SolidPicture(int32_t w, int32_t h, TColor color) {
  Picture p;
  p.Assign(Bitmap(w, h, color));
  return p;
}

constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0;

// The control exposes its inner steps to tests that check them one by one.
class ProbeScreen : public TCustomTarnixscreen {
 public:
  using TCustomTarnixscreen::TCustomTarnixscreen;
  using TCustomTarnixscreen::InvalidateFrameRect;
  using TCustomTarnixscreen::PaintMessage;
  using TCustomTarnixscreen::UpdatePictureRect;
};

// A control inside a headless window, on a clock the test drives. The control is not sized by
// its pictures unless a test asks for it, and shows blue before its first transition.
struct ControlFixture : ::testing::Test {
  ManualClock clock{5000};
  EventLoop loop{clock};
  HeadlessWindow window{loop, 80, 60};
  ProbeScreen control{loop, &window};
  std::vector<int> progress;
  std::vector<std::string> events;
  int completions = 0;

  ControlFixture() {
    control.SetAutoSize(false);
    control.SetBounds(0, 0, 80, 60);
    control.SetColor(kBlue);
    control.OnProgress = [this](TCustomTarnixscreen& c) {
      progress.push_back(c.Progress());
      events.push_back("progress");
    };
    control.OnComplete = [this](TCustomTarnixscreen&) {
      ++completions;
      events.push_back("complete");
    };
    loop.ProcessMessages();  // the first paint: the screen shows the control's colour
  }

  void Load(int32_t w, int32_t h, TColor color) {
    const Picture p = SolidPicture(w, h, color);
    control.SetPicture(&p);
  }
  void RunToEnd() {
    loop.RunUntil([this] { return !control.Busy(); });
  }
};

}  // namespace tarnix::testing

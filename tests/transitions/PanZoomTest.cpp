#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/base/ScratchFolder.h"
#include "toolkit/base/Random.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/ui/Clock.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// A 4:3 control in a window, on a clock the test drives, and a picture with detail everywhere
// (a gradient with a grid), so that every motion changes the frame.
class PanZoomTest : public ::testing::Test {
 protected:
  PanZoomTest() {
    control_.SetAutoSize(false);
    control_.SetBounds(0, 0, 320, 240);
    control_.SetColor(RGB(0, 0, 90));
    control_.SetStyle(0);
    control_.PanZoom = true;
    Bitmap picture(300, 200);
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 300; ++x) {
        uint8_t* p = picture.Row(y) + x * 3;
        p[0] = uint8_t(y);
        p[1] = (x % 16 < 2 || y % 16 < 2) ? 255 : 40;
        p[2] = uint8_t(x * 255 / 300);
      }
    SavePng(picture, file_);
    loop_.ProcessMessages();
  }
  void ShowPicture() {
    ASSERT_TRUE(control_.LoadPicture(file_));
    control_.Execute();
    loop_.RunUntil([this] { return !control_.Busy(); });
  }
  const Bitmap& Screen() const { return control_.ScreenBitmap(); }
  static int MaxDifference(const Bitmap& a, const Bitmap& b) {
    int most = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
      for (int32_t k = 0; k < a.Width() * 3; ++k) most = std::max(most, std::abs(int(a.Row(y)[k]) - int(b.Row(y)[k])));
    return most;
  }

  testing::ScratchFolder dir_;
  std::string file_ = dir_.Folder() + "grid.png";
  ManualClock clock_;
  EventLoop loop_{clock_};
  HeadlessWindow window_{loop_, 320, 240};
  TTarnixscreen control_{loop_, &window_};
};

// Whatever the generator gives, both rectangles lie inside the picture at 100 % to 115 % zoom,
// and the motion travels 5 % of the diagonal or zooms by 5 %.
TEST_F(PanZoomTest, RectanglesStayWithinTheirLimitsAndMoveNoticeably) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SetRandomState(seed);
    ASSERT_TRUE(control_.LoadPicture(file_));
    ASSERT_TRUE(control_.PanZoomReady());
    ASSERT_EQ(control_.Picture().Width(), 320);
    ASSERT_EQ(control_.Picture().Height(), 240);
    const SourceRect a = control_.PanZoomFrom(), b = control_.PanZoomTo();
    for (const SourceRect& r : {a, b}) {
      EXPECT_GE(320 / r.Width, 1 - 1e-9) << seed;
      EXPECT_LE(320 / r.Width, 1.15 + 1e-9) << seed;
      EXPECT_NEAR(r.Width / r.Height, 320.0 / 240, 1e-9) << seed;
      EXPECT_GE(r.Left, 0) << seed;
      EXPECT_GE(r.Top, 0) << seed;
      EXPECT_LE(r.Left + r.Width, 320 + 1e-9) << seed;
      EXPECT_LE(r.Top + r.Height, 240 + 1e-9) << seed;
    }
    const double travel = std::hypot(b.Left + b.Width / 2 - a.Left - a.Width / 2, b.Top + b.Height / 2 - a.Top - a.Height / 2);
    const double zoom = std::max(a.Width, b.Width) / std::min(a.Width, b.Width);
    EXPECT_TRUE(travel >= 0.05 * 400 || zoom >= 1.05 - 1e-9) << seed << ": travel " << travel << ", zoom " << zoom;
  }
}

// The transition ends on the motion's first frame, so the motion starts without a jump; later
// frames move the picture while the caption's letters stay where they are, and each frame is on
// the window at once.
TEST_F(PanZoomTest, TheRestingPictureMovesFromTheTransitionsLastFrameWithTheCaptionStill) {
  control_.CaptionText = "IIIIIIII";
  control_.CaptionPosition = 3;
  control_.CaptionFont.Size = 28;
  control_.CaptionFont.Bold = true;
  control_.CaptionFont.Color = RGB(255, 255, 255);
  ShowPicture();
  const Bitmap ended = Screen();
  control_.DrawPanZoomFrame(0);
  EXPECT_LE(MaxDifference(Screen(), ended), 1);
  // A pixel inside a letter, white whatever lies below it.
  int32_t lx = -1, ly = -1;
  for (int32_t y = 180; y < 240 && lx < 0; ++y)
    for (int32_t x = 0; x < 320 && lx < 0; ++x)
      if (Screen().Row(y)[x * 3] == 255 && Screen().Row(y)[x * 3 + 1] == 255 && Screen().Row(y)[x * 3 + 2] == 255) {
        lx = x;
        ly = y;
      }
  ASSERT_GE(lx, 0);
  control_.DrawPanZoomFrame(1);
  EXPECT_GT(MaxDifference(Screen(), ended), 40);
  EXPECT_EQ(Screen().Row(ly)[lx * 3], 255);
  const Bitmap& shown = window_.Surface();
  EXPECT_EQ(MaxDifference(shown, Screen()), 0);
}

TEST_F(PanZoomTest, NothingMovesDuringATransitionOrWithoutPanZoom) {
  ShowPicture();
  control_.SetStyle(1);
  ASSERT_TRUE(control_.LoadPicture(file_));
  control_.SetManual(true);
  control_.Execute();
  const Bitmap during = Screen();
  control_.DrawPanZoomFrame(1);
  EXPECT_EQ(MaxDifference(Screen(), during), 0);
  control_.Stop();
  control_.PanZoom = false;
  control_.PadToClient = true;
  ASSERT_TRUE(control_.LoadPicture(file_));
  EXPECT_FALSE(control_.PanZoomReady());
  EXPECT_EQ(control_.Picture().Width(), 323);  // padded as always
}

}  // namespace
}  // namespace tarnix

// Frames of the built-in styles 58..127 as the control composes them, against the reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/transitions/ControlFixture.h"
#include "tests/transitions/StyleReference.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/base/Random.h"

namespace tarnix::testing {
namespace {

Picture Numbered(int32_t w, int32_t h, uint8_t salt) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      b.Row(y)[3 * x] = uint8_t(x * 3 + salt);
      b.Row(y)[3 * x + 1] = uint8_t(y * 5 + salt);
      b.Row(y)[3 * x + 2] = uint8_t(x + y + salt);
    }
  Picture p;
  p.Assign(std::move(b));
  return p;
}

// The first difference, or nothing.
std::string Difference(const Bitmap& got, const Bitmap& want) {
  for (int32_t y = 0; y < want.Height(); ++y)
    for (int32_t x = 0; x < want.Width(); ++x)
      if (std::memcmp(got.Row(y) + 3 * x, want.Row(y) + 3 * x, 3) != 0)
        return "first difference at " + std::to_string(x) + ", " + std::to_string(y);
  return "";
}

// A control in a 120 x 100 window showing the old picture at (0, 0); the new one of the same
// size then runs in manual mode.
struct StyleFrames : ::testing::Test {
  ManualClock clock{5000};
  EventLoop loop{clock};
  HeadlessWindow window{loop, 120, 100};
  TTarnixscreen control{loop, &window};

  StyleFrames() {
    control.SetAutoSize(false);
    control.SetBounds(0, 0, 120, 100);
    control.SetColor(kBlue);
    control.SetBgMode(TBackgroundMode::bmNone);
    control.SetThreaded(false);
    loop.ProcessMessages();
  }
  void Start(int style, const Picture& oldPicture, const Picture& newPicture) {
    control.Stop();
    control.SetManual(false);
    control.SetStyle(0);
    control.SetPicture(&oldPicture);
    control.Execute();  // shown at once
    loop.ProcessMessages();
    control.SetPicture(&newPicture);
    control.SetStyle(TShowStyle(style));
    control.SetManual(true);
    control.Execute();
  }
};

TEST_F(StyleFrames, EveryStyleMatchesTheReference) {
  for (auto [w, h] : {std::pair{97, 61}, std::pair{53, 88}}) {
    const Picture oldPicture = Numbered(w, h, 11), newPicture = Numbered(w, h, 140);
    for (int style = 58; style <= 127; ++style) {
      Start(style, oldPicture, newPicture);
      for (int32_t p : {1, 13, 37, 50, 51, 77, 99}) {
        SCOPED_TRACE("style " + std::to_string(style) + " at " + std::to_string(p) + " on " + std::to_string(w) +
                     "x" + std::to_string(h));
        SetRandomState(uint32_t(style * 1000 + p));
        control.SetProgress(p);
        SetRandomState(uint32_t(style * 1000 + p));
        const Bitmap want = ReferenceFrame(style, oldPicture.GetBitmap(), newPicture.GetBitmap(), p, control.Step());
        ASSERT_EQ(Difference(control.ScreenBitmap(), want), "");
      }
    }
  }
}

// A frame may be drawn over the one before it: going back, jumping, switching between region and
// pixel styles during the run, after a table style or a frame handler drew into the screen.
TEST_F(StyleFrames, FramesDrawnOneAfterAnotherMatchTheReferenceInAnyOrder) {
  const Picture oldPicture = Numbered(97, 61, 11), newPicture = Numbered(97, 61, 140);
  Start(58, oldPicture, newPicture);
  const std::pair<int, int32_t> frames[] = {
      {58, 37},  {58, 13},  {58, 14},  {110, 60}, {117, 61}, {110, 62}, {127, 40}, {85, 41},  {150, 55},
      {69, 56},  {69, 0},   {83, 99},  {83, 100}, {116, 30}, {116, 31}, {59, 50},  {119, 20}, {119, 60},
      {119, 21}, {121, 22}, {118, 23}, {122, 24}, {117, 25}, {120, 26}, {150, 27}, {120, 28}, {120, 99}};
  for (auto [style, p] : frames) {
    SCOPED_TRACE("style " + std::to_string(style) + " at " + std::to_string(p));
    control.SetStyle(TShowStyle(style));
    // Between two frames of style 117 a handler draws over the screen.
    if (style == 117)
      control.OnAfterNewFrame = [](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) { FillRect(screen, {0, 0, 9, 9}, kRed); };
    else
      control.OnAfterNewFrame = nullptr;
    SetRandomState(uint32_t(p));
    control.SetProgress(p);
    if (style == 117 || style > 127) continue;
    SetRandomState(uint32_t(p));
    const Bitmap want = ReferenceFrame(style, oldPicture.GetBitmap(), newPicture.GetBitmap(), p, control.Step());
    ASSERT_EQ(Difference(control.ScreenBitmap(), want), "");
  }
}

TEST_F(StyleFrames, EveryStyleStartsFromTheSnapshotEndsWithThePictureAndStaysInside) {
  // A 60 x 40 picture centred in the 120 x 100 control: the screen outside it keeps the colour.
  control.SetCenter(true);
  const Picture oldPicture = Numbered(60, 40, 0), newPicture = Numbered(60, 40, 128);
  const Rect area{30, 30, 90, 70};
  for (int style = 58; style <= 127; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    Start(style, oldPicture, newPicture);
    for (int32_t p : {5, 0, 37, 99, 100}) {
      control.SetProgress(p);
      loop.ProcessMessages();
      const Bitmap& shown = window.Surface();
      for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 120; ++x)
          if (x < area.Left || x >= area.Right || y < area.Top || y >= area.Bottom) {
            ASSERT_EQ(PixelAt(shown, x, y), kBlue) << p << " at " << x << ", " << y;
          }
      if (p == 0 || p == 100) {
        const Bitmap& want = (p == 0 ? oldPicture : newPicture).GetBitmap();
        for (int32_t y = 0; y < 40; ++y)
          ASSERT_EQ(std::memcmp(shown.Row(y + 30) + 90, want.Row(y), 180), 0) << p << " row " << y;
      }
    }
  }
}

TEST_F(StyleFrames, FadeOfTwoSolidPictures) {
  const Picture oldPicture = SolidPicture(40, 30, RGB(200, 200, 255)), newPicture = SolidPicture(40, 30, RGB(100, 100, 0));
  Start(118, oldPicture, newPicture);
  control.SetProgress(50);
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 20, 15), RGB(150, 150, 127));
  control.SetProgress(1);
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 20, 15), RGB(199, 199, 252));
}

TEST_F(StyleFrames, HandlersSeeAndDrawUnderRegionAndPixelStyles) {
  // With a frame handler the style draws over what the handler left.
  control.OnBeforeNewFrame = [](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) {
    std::memset(screen.Row(0), 0, 3);  // pixel (0, 0) black
  };
  const Picture oldPicture = SolidPicture(40, 30, kGreen), newPicture = SolidPicture(40, 30, kRed);
  Start(59, oldPicture, newPicture);  // curved reveal from the right: (0, 0) keeps the frame
  control.SetProgress(40);
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 0, 0), kBlack);
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 1, 0), kGreen);
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 39, 15), kRed);
  Start(118, oldPicture, newPicture);
  control.SetProgress(50);
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 0, 0), RGB(127, 0, 0));
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 1, 0), RGB(127, 127, 0));
}

}  // namespace
}  // namespace tarnix::testing

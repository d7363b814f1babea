// Properties every effect routine of the table shares, checked over all of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/transitions/ControlFixture.h"
#include "tests/transitions/EffectFixture.h"
#include "toolkit/base/Random.h"

namespace tarnix::testing {
namespace {

std::vector<int32_t> StylesWithRoutines() {
  std::vector<int32_t> styles;
  for (int32_t s = 128; s <= 172; ++s)
    if (EffectTable[size_t(s)].Routine) styles.push_back(s);
  return styles;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
  return true;
}

// Each frame depends on the starting image and the progress alone: drawn again, or after frames
// of other progress values, it is the same; the picture stays untouched, no clip is left behind,
// and the shared generator goes on exactly as if the routine had not run.
TEST(EffectRoutines, FramesDependOnTheirProgressAloneAndLeaveTheGeneratorAlone) {
  for (auto [w, h] : {std::pair{64, 48}, std::pair{45, 70}}) {
    const EffectPictures pics(w, h);
    const Bitmap untouched(pics.New);
    for (int32_t style : StylesWithRoutines())
      for (int32_t p : {1, 37, 50, 99}) {
        SCOPED_TRACE("style " + std::to_string(style) + " at " + std::to_string(p) + " on " + std::to_string(w) + "x" +
                     std::to_string(h));
        SetRandomState(4242);
        const int32_t expectedNext = Random(1000000);
        SetRandomState(4242);
        const Bitmap first = pics.Frame(style, p);
        EXPECT_EQ(Random(1000000), expectedNext);
        EXPECT_EQ(first.Clip(), nullptr);
        pics.Frame(style, 100 - p);
        EXPECT_TRUE(SamePixels(pics.Frame(style, p), first));
        EXPECT_TRUE(SamePixels(pics.New, untouched));
      }
  }
}

// A routine's frame-from-start form draws the same frame from a starting image held apart, into a
// screen whose old content it must overwrite everywhere; every style but the zoom has one.
TEST(EffectRoutines, FramesFromAStartImageOfTheirOwnEqualTheFramesDrawnInPlace) {
  for (auto [w, h] : {std::pair{64, 48}, std::pair{45, 70}}) {
    const EffectPictures pics(w, h);
    for (int32_t style : StylesWithRoutines()) {
      const TEffectFrameProc fromStart = EffectFrameFromStart(style);
      EXPECT_EQ(fromStart == nullptr, style == 168) << style;
      if (!fromStart) continue;
      for (int32_t p : {1, 37, 50, 99}) {
        SCOPED_TRACE("style " + std::to_string(style) + " at " + std::to_string(p) + " on " + std::to_string(w) + "x" +
                     std::to_string(h));
        const FrameVariables v = ComputeFrameVariables(w, h, p, 1);
        Bitmap screen(w, h, RGB(7, 8, 9));
        fromStart(screen, pics.Old, pics.New, w, h, v.sw, v.sh, p);
        EXPECT_TRUE(SamePixels(screen, pics.Frame(style, p)));
        EXPECT_EQ(screen.Clip(), nullptr);
      }
    }
  }
}

// The control itself draws progress 0 (the snapshot) and 100 (the picture); in between the
// routine's frame reaches the screen bitmap.
TEST_F(ControlFixture, TableStylesStartFromTheSnapshotAndEndOnThePicture) {
  control.SetManual(true);
  TColor shown = kBlue;
  for (int32_t style : StylesWithRoutines()) {
    SCOPED_TRACE("style " + std::to_string(style));
    const TColor next = shown == kRed ? kGreen : kRed;
    control.SetStyle(TShowStyle(style));
    Load(80, 60, next);
    control.Execute();
    control.SetProgress(50);
    const Bitmap& screen = control.ScreenBitmap();
    EXPECT_FALSE(SamePixels(screen, Bitmap(80, 60, shown)));
    control.SetProgress(0);
    EXPECT_TRUE(SamePixels(screen, Bitmap(80, 60, shown)));
    control.SetProgress(100);
    EXPECT_TRUE(SamePixels(screen, Bitmap(80, 60, next)));
    control.Stop();
    loop.ProcessMessages();  // the last frame reaches the screen: the next snapshot
    shown = next;
  }
}

// A frame drawn over the one before (forwards, backwards, across styles that reveal through
// regions and styles that draw otherwise) equals the same frame drawn from the snapshot alone.
TEST_F(ControlFixture, TableFramesDrawnOverTheFrameBeforeEqualFramesDrawnAfresh) {
  control.SetManual(true);
  Picture picture;
  picture.Assign(CodedPicture(80, 60, true));
  control.SetPicture(&picture);
  control.SetStyle(161);
  control.Execute();
  const std::pair<int, int32_t> frames[] = {{161, 37}, {161, 38}, {161, 20},  {164, 21}, {164, 60}, {128, 61},
                                            {128, 62}, {129, 63}, {167, 64},  {167, 90}, {169, 91}, {144, 30},
                                            {145, 31}, {150, 32}, {138, 33}, {147, 34}, {166, 35}};
  for (auto [style, p] : frames) {
    control.SetStyle(TShowStyle(style));
    control.SetProgress(p);
    const Bitmap drawn(control.ScreenBitmap());
    control.SetProgress(0);
    control.SetProgress(p);
    EXPECT_TRUE(SamePixels(drawn, control.ScreenBitmap())) << "style " << style << " at " << p;
  }
  control.Stop();
}

}  // namespace
}  // namespace tarnix::testing

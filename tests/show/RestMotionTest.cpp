#include "show/RestMotion.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/show/ShowFixture.h"

namespace tarnix::testing {
namespace {

TEST(MsToNextFrame, LandsOnTheFrameTimesOfTheRate) {
  struct Case {
    uint32_t now;
    int32_t rate;
    uint32_t wait;
  };
  // At 30 frames a second the frames are taken at 0, 33, 66, 100, 133, ... milliseconds.
  const Case cases[] = {{0, 30, 33},  {32, 30, 1},  {33, 30, 33}, {66, 30, 34}, {99, 30, 1},
                        {100, 30, 33}, {999, 30, 1}, {1000, 30, 33}, {10, 25, 30}, {7, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(MsToNextFrame(c.now, c.rate), c.wait) << c.now << " at " << c.rate;
}

// A show rendered at 30 frames a second with pan and zoom: while a picture rests, every frame
// time shows a new frame and nothing changes between them; the motion ends with the rest, and the
// next transition starts from the frame last shown.
class RestMotionShowTest : public ShowTest {
 protected:
  std::string Gradient(const std::string& name, int32_t shift) {
    Bitmap b(200, 150);
    for (int32_t y = 0; y < 150; ++y)
      for (int32_t x = 0; x < 200; ++x) {
        uint8_t* p = b.Row(y) + x * 3;
        p[0] = uint8_t(y + shift);
        p[1] = (x % 10 < 2) ? 255 : 30;
        p[2] = uint8_t(x + shift);
      }
    const std::string path = dir_.Folder() + name;
    SavePng(b, path);
    return path;
  }
  Bitmap Surface() const { return form_->Window().Surface(); }
  static bool Same(const Bitmap& a, const Bitmap& b) {
    for (int32_t y = 0; y < a.Height(); ++y)
      if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
    return true;
  }
};

TEST_F(RestMotionShowTest, EachFrameTimeOfARestShowsTheNextFrame) {
  display_.SetFrameRate(30);
  Settings("[Set]\nuseeffects=1,\nImageSequence=0\nImageInterval=1\nPanZoom=1\n");
  SaverSetting.PictureList = {Gradient("a.png", 0), Gradient("b.png", 60)};
  StartShow();
  RunUntilShown(1);
  const uint32_t rested = clock_.Ticks();
  uint32_t frame = rested + MsToNextFrame(rested, 30);
  RunDriven(loop_, clock_, frame - 1);
  Bitmap before = Surface();
  int frames = 0;
  while (frame + 40 < rested + 1000) {
    RunDriven(loop_, clock_, frame);
    const Bitmap now = Surface();
    EXPECT_FALSE(Same(now, before)) << "no new frame at " << frame - rested;
    const uint32_t next = frame + MsToNextFrame(frame, 30);
    RunDriven(loop_, clock_, next - 1);
    EXPECT_TRUE(Same(Surface(), now)) << "a frame between " << frame - rested << " and " << next - rested;
    before = now;
    frame = next;
    ++frames;
  }
  EXPECT_GE(frames, 25);
  // The second transition's first frame is the snapshot: the last frame of the motion.
  bool compared = false;
  form_->Runner->ShowControl.OnBeforeNewFrame = [&](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) {
    if (!compared) {
      EXPECT_TRUE(Same(screen, Surface()));
    }
    compared = true;
  };
  const Bitmap last = (RunDriven(loop_, clock_, rested + 999), Surface());
  RunUntilShown(2);
  EXPECT_TRUE(compared);
  EXPECT_FALSE(Same(last, Surface()));
}

// On a screen that takes frames as they come, a frame that is presented at once is followed by
// the next 5 ms after it began.
TEST_F(RestMotionShowTest, WithoutAFixedRateFramesComeAtMost200ASecond) {
  Settings("[Set]\nuseeffects=1,\nImageSequence=0\nImageInterval=1\nPanZoom=1\n");
  SaverSetting.PictureList = {Gradient("a.png", 0), Gradient("b.png", 60)};
  StartShow();
  RunUntilShown(1);
  Bitmap before = Surface();
  int changes = 0;
  for (int ms = 0; ms < 100; ++ms) {
    RunFor(1);
    const Bitmap now = Surface();
    changes += !Same(now, before);
    before = now;
  }
  EXPECT_EQ(changes, 20);
}

// A pause holds the moving picture still; going on moves it on from where it stood.
TEST_F(RestMotionShowTest, APauseHoldsTheMotionStill) {
  display_.SetFrameRate(30);
  Settings("[Set]\nuseeffects=1,\nImageSequence=0\nImageInterval=2\nPanZoom=1\n");
  SaverSetting.PictureList = {Gradient("a.png", 0), Gradient("b.png", 60)};
  StartShow();
  RunUntilShown(1);
  RunFor(300);
  form_->Runner->SetPaused(true);
  const Bitmap held = Surface();
  RunFor(3000);
  EXPECT_TRUE(Same(Surface(), held));
  EXPECT_EQ(shown_.size(), 1u);
  form_->Runner->SetPaused(false);
  RunFor(100);
  EXPECT_FALSE(Same(Surface(), held));
}

}  // namespace
}  // namespace tarnix::testing

// Frames restore from the snapshot only what earlier frames changed and skip what the new frame
// overwrites anyway; what reaches the screen must be exactly what a full restore gives.
#include <cstring>

#include "tests/transitions/ControlFixture.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix::testing {
namespace {

Picture Gradient(int32_t w, int32_t h, int seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Row(y) + 3 * x;
      p[0] = uint8_t(x * 7 + seed);
      p[1] = uint8_t(y * 5 + seed * 3);
      p[2] = uint8_t(x * y + seed);
    }
  Picture picture;
  picture.Assign(std::move(b));
  return picture;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
  return true;
}

// A control placed off the window's corner over a tiled background, showing a centred picture
// smaller than itself, in manual mode.
struct Scene {
  ManualClock clock{1000};
  EventLoop loop{clock};
  HeadlessWindow window{loop, 90, 70};
  TTarnixscreen control{loop, &window};
  Scene(const Picture& background, const Picture& picture, TShowStyle style, bool fullRestore) {
    control.SetAutoSize(false);
    control.SetBounds(5, 4, 80, 60);
    control.SetCenter(true);
    control.SetBgPicture(&background);
    window.Update();
    control.SetPicture(&picture);
    control.SetStyle(style);
    control.SetManual(true);
    // A frame handler may draw anywhere, so with one assigned every frame restores all of it.
    if (fullRestore) control.OnBeforeNewFrame = [](TCustomTarnixscreen&, const Bitmap&, Bitmap&) {};
    control.Execute();
  }
};

TEST(FrameRestoreTest, EveryRectangleAndPixelStyleShowsWhatAFullRestoreShows) {
  const Picture background = Gradient(13, 11, 1);
  // Forward, backward, jumps, both ends and the values just beside them.
  const int sequence[] = {3, 4, 37, 36, 60, 100, 99, 1, 0, 50, 51, 98, 2, 100, 0};
  for (const auto& [w, h] : {std::pair{64, 44}, std::pair{40, 58}}) {
    const Picture picture = Gradient(w, h, 2);
    for (int style = 0; style <= 122; style = style == 57 ? 118 : style + 1) {
      Scene cheap(background, picture, TShowStyle(style), false), full(background, picture, TShowStyle(style), true);
      for (int progress : sequence) {
        cheap.control.SetProgress(progress);
        full.control.SetProgress(progress);
        SCOPED_TRACE("picture " + std::to_string(w) + "x" + std::to_string(h) + ", style " + std::to_string(style) +
                     ", progress " + std::to_string(progress));
        ASSERT_TRUE(SamePixels(cheap.control.ScreenBitmap(), full.control.ScreenBitmap()));
        ASSERT_TRUE(SamePixels(cheap.window.Surface(), full.window.Surface()));
      }
    }
  }
}

TEST(FrameRestoreTest, AnAfterFrameHandlerDrawingAnywhereIsUndoneByTheNextFrame) {
  const Picture background = Gradient(13, 11, 1), picture = Gradient(64, 44, 2);
  Scene scene(background, picture, 5, false), reference(background, picture, 5, true);
  scene.control.OnAfterNewFrame = [](TCustomTarnixscreen& c, const Bitmap&, Bitmap& screen) {
    if (c.Progress() == 40) FillRect(screen, {50, 30, 60, 40}, kGreen);  // outside the revealed part
  };
  for (int progress : {40, 45}) {
    scene.control.SetProgress(progress);
    reference.control.SetProgress(progress);
  }
  EXPECT_TRUE(SamePixels(scene.control.ScreenBitmap(), reference.control.ScreenBitmap()));
}

}  // namespace
}  // namespace tarnix::testing

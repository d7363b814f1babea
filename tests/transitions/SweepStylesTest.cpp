#include <gtest/gtest.h>

#include <string>

#include "tests/transitions/EffectFixture.h"
#include "transitions/effects/EffectDrawing.h"

namespace tarnix::testing {
namespace {

bool IsNew(const Bitmap& frame, int32_t x, int32_t y) { return OriginAt(frame, x, y).New; }

// A picture whose seed has the given parity: the turning styles go clockwise on even seeds.
EffectPictures WithSeedParity(int32_t w, int32_t h, uint32_t parity) {
  for (;;) {
    EffectPictures pics(w, h);
    if (PictureSeed(pics.New) % 2 == parity) return pics;
  }
}

// On 1024 x 768 the radius is 640 and reaches the corners; at p = 26 the 25 steps of 3.6 degrees
// make a quarter turn from twelve o'clock, whichever way the picture's seed turns the shapes.
TEST(SweepStyles, SweepsRevealTheirQuarterAtTwentySix) {
  for (uint32_t parity : {0u, 1u}) {
    const EffectPictures pics = WithSeedParity(1024, 768, parity);
    ExpectReveal(pics.Frame(144, 26), [](int32_t x, int32_t y) { return x >= 512 && y < 384; }, "144");
    ExpectReveal(pics.Frame(145, 26), [](int32_t x, int32_t y) { return x < 512 && y < 384; }, "145");
    ExpectReveal(pics.Frame(144, 1), [](int32_t, int32_t) { return false; }, "144 at 1");
  }
}

TEST(SweepStyles, RectanglesTurnAHalfTurnAtFifty) {
  for (uint32_t parity : {0u, 1u}) {
    const EffectPictures pics = WithSeedParity(1024, 768, parity);
    const auto upright = [](int32_t x, int32_t y) { return x >= 256 && x < 768 && y >= 192 && y < 576; };
    ExpectReveal(pics.Frame(150, 50), upright, "150 at 50");
    ExpectReveal(pics.Frame(152, 50), upright, "152 at 50: the pivot is the centre");
    // A quarter turn of the 256 x 192 rectangle stands 192 wide and 256 high.
    ExpectReveal(pics.Frame(150, 25), [](int32_t x, int32_t y) { return x >= 416 && x < 608 && y >= 256 && y < 512; },
                 "150 at 25");
  }
}

TEST(SweepStyles, TheSeedsParityChoosesTheTurningDirection) {
  // p = 12: X = 123, Y = 92, turned by 43.2 degrees; (cx + 30, cy + 45) lies inside the
  // clockwise turn only.
  const Bitmap clockwise = WithSeedParity(1024, 768, 0).Frame(150, 12);
  const Bitmap anticlockwise = WithSeedParity(1024, 768, 1).Frame(150, 12);
  EXPECT_TRUE(IsNew(clockwise, 542, 429));
  EXPECT_FALSE(IsNew(anticlockwise, 542, 429));
  EXPECT_TRUE(IsNew(anticlockwise, 482, 429));
}

TEST(SweepStyles, StarTipsLieTwiceTheScaledSizesOut) {
  // p = 25: X = 256, Y = 192; tips 512 and 384 from the centre, turned a quarter turn.
  const Bitmap star = EffectPictures(1024, 768).Frame(151, 25);
  EXPECT_TRUE(IsNew(star, 512, 10));
  EXPECT_TRUE(IsNew(star, 512 - 370, 384));
  EXPECT_FALSE(IsNew(star, 512 - 400, 384));
  EXPECT_TRUE(IsNew(star, 512 + 90, 384 + 120));  // inside the inner rectangle, 192 x 256 after the turn
  EXPECT_FALSE(IsNew(star, 512 + 200, 384 - 200));
}

}  // namespace
}  // namespace tarnix::testing

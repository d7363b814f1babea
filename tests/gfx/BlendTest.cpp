#include "toolkit/gfx/Blend.h"

#include <gtest/gtest.h>

#include "tests/gfx/PixelAccess.h"

namespace tarnix {
namespace {
using testing::PixelAt;

TEST(Blend, ByteArithmetic) {
  const struct {
    uint8_t d, s;
    int32_t alpha;
    uint8_t expected;
  } cases[] = {
      {0, 255, 128, 127},    // half way up
      {255, 0, 128, 127},    // half way down: the floor of -127.5 is -128
      {10, 200, 256, 200},   // alpha 256 copies
      {10, 200, 0, 10},      // alpha 0 keeps
      {100, 101, 255, 100},  // the step floors below one
      {101, 100, 1, 100},    // and a negative step of a fraction is a whole step down
  };
  for (auto c : cases) {
    uint8_t d = c.d;
    BlendBytes(&d, &c.s, 1, c.alpha);
    EXPECT_EQ(d, c.expected) << int(c.d) << "->" << int(c.s) << " @" << c.alpha;
  }
}

TEST(Blend, RectangleIsClippedAndTouchesOnlyItsPixels) {
  Bitmap dst(4, 3, RGB(0, 0, 0)), src(4, 3, RGB(255, 255, 255));
  AlphaBlendRect(dst, src, 128, {2, 1, 9, 9});
  EXPECT_EQ(PixelAt(dst, 2, 1), RGB(127, 127, 127));
  EXPECT_EQ(PixelAt(dst, 3, 2), RGB(127, 127, 127));
  EXPECT_EQ(PixelAt(dst, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(dst, 2, 0), RGB(0, 0, 0));
  AlphaBlendRect(dst, src, 256, {-5, -5, 1, 1});
  EXPECT_EQ(PixelAt(dst, 0, 0), RGB(255, 255, 255));
}

}  // namespace
}  // namespace tarnix

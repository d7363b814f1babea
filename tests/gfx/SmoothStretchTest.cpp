/*
 * Checks SmoothStretchDraw on bitmaps small enough to work out by hand: averaging when shrinking,
 * interpolating when enlarging, and an exact copy at equal size. A last case combines a clip with
 * a target rectangle that overhangs the destination.
 */
#include <gtest/gtest.h>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {
namespace {
using testing::PixelAt;
using testing::SetPixel;

TEST(SmoothStretch, ShrinkingAveragesTheFootprint) {
  Bitmap src(4, 2, 0);
  SetPixel(src, 0, 0, RGB(200, 0, 0));
  SetPixel(src, 1, 1, RGB(200, 0, 0));
  // Starts non-black so that the black result expected at column 1 proves that it was written.
  Bitmap dst(2, 1, RGB(9, 9, 9));
  SmoothStretchDraw(dst, dst.Bounds(), src);
  EXPECT_EQ(PixelAt(dst, 0, 0), RGB(100, 0, 0));  // two of four pixels are 200
  EXPECT_EQ(PixelAt(dst, 1, 0), RGB(0, 0, 0));
  // A third of a pixel's footprint: 3 source columns onto 2.
  Bitmap row(3, 1, 0);
  // Each target pixel spans 1.5 source columns, half of one being the middle column: 90 * 0.5 /
  // 1.5 = 30.
  SetPixel(row, 1, 0, RGB(90, 90, 90));
  Bitmap two(2, 1);
  SmoothStretchDraw(two, two.Bounds(), row);
  EXPECT_EQ(PixelAt(two, 0, 0), RGB(30, 30, 30));
  EXPECT_EQ(PixelAt(two, 1, 0), RGB(30, 30, 30));
}

TEST(SmoothStretch, EnlargingInterpolatesBetweenCentres) {
  Bitmap src(2, 1, 0);
  SetPixel(src, 1, 0, RGB(0, 0, 200));
  Bitmap dst(4, 1);
  // A target centre x maps to (x + 0.5) * 2 / 4 - 0.5 in the source; at x = 1 that is 0.25, giving
  // 200 / 4 = 50.
  SmoothStretchDraw(dst, dst.Bounds(), src);
  // Centres at source positions -0.25, 0.25, 0.75, 1.25: clamped, 1/4, 3/4, clamped.
  const uint8_t blue[4] = {0, 50, 150, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetBValue(PixelAt(dst, x, 0)), blue[x]) << x;
}

TEST(SmoothStretch, SameSizeCopiesAndClipIsHonoured) {
  // Every pixel is different, so a copy shifted by even one pixel fails.
  const Bitmap src = testing::Numbered(5, 4);
  Bitmap dst(5, 4, 0);
  SmoothStretchDraw(dst, dst.Bounds(), src);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) ASSERT_EQ(PixelAt(dst, x, y), PixelAt(src, x, y));
  Bitmap clipped(5, 4, 0);
  ClipScope clip(clipped, Region::FromRect({0, 0, 2, 1}));
  // The target is 15 wide, so the source is enlarged three times across and starts left of the
  // bitmap. Source pixels all carry blue 7, so a zero means untouched.
  SmoothStretchDraw(clipped, {-5, 0, 10, 4}, src);  // partly outside as well
  EXPECT_NE(PixelAt(clipped, 1, 0), 0u);
  EXPECT_EQ(PixelAt(clipped, 2, 0), 0u);
  EXPECT_EQ(PixelAt(clipped, 0, 1), 0u);
}

}  // namespace
}  // namespace tarnix

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/transitions/EffectFixture.h"

namespace tarnix::testing {
namespace {

bool IsNew(const Bitmap& frame, int32_t x, int32_t y) { return OriginAt(frame, x, y).New; }

// 1024 x 768: s = 77, cells of 154, 7 columns by 5 rows; the last column and row pass the edges.
TEST(ShredStyles, SquaresGrowInEveryCell) {
  const EffectPictures pics(1024, 768);
  // p = 50: half-side MulDiv(77, 50, 100) = 39 about the centres 77 + 154 i.
  const auto inSquare = [](int32_t v, int32_t half) { return (v % 154) >= 77 - half && (v % 154) < 77 + half; };
  ExpectReveal(pics.Frame(143, 50), [&](int32_t x, int32_t y) { return inSquare(x, 39) && inSquare(y, 39); }, "p 50");
  ExpectReveal(pics.Frame(143, 1), [&](int32_t x, int32_t y) { return inSquare(x, 1) && inSquare(y, 1); }, "p 1");
}

TEST(ShredStyles, CirclesAndDiamondsGrowAtTheirOwnPace) {
  const EffectPictures pics(1024, 768);
  const Bitmap circles = pics.Frame(153, 50);  // radius MulDiv(231, 50, 200) = 58
  for (auto [cx, cy] : {std::pair{77, 77}, std::pair{1001, 693}}) {
    EXPECT_TRUE(IsNew(circles, cx - 58, cy));
    EXPECT_FALSE(IsNew(circles, cx - 59, cy));
    EXPECT_TRUE(IsNew(circles, cx, cy + 57));
    if (cy + 58 < 768) {
      EXPECT_FALSE(IsNew(circles, cx, cy + 58));
    }
    EXPECT_FALSE(IsNew(circles, cx + 42, cy + 42));  // outside the circle, inside its box
  }
  const Bitmap diamonds = pics.Frame(164, 50);  // half-diagonal MulDiv(77, 50, 50) = 77
  EXPECT_TRUE(IsNew(diamonds, 77 + 70, 77));
  EXPECT_TRUE(IsNew(diamonds, 77, 77 - 70));
  EXPECT_TRUE(IsNew(diamonds, 77 + 35, 77 + 35));
  EXPECT_FALSE(IsNew(diamonds, 77 + 40, 77 + 40));
  // p = 1: circles of radius 1 (1.155), diamonds of half-diagonal 2 (1.54).
  const Bitmap tinyCircles = pics.Frame(153, 1), tinyDiamonds = pics.Frame(164, 1);
  EXPECT_TRUE(IsNew(tinyCircles, 76, 76));
  EXPECT_FALSE(IsNew(tinyCircles, 78, 77));
  const Region diamond = Region::Polygon(std::vector<Point>{{75, 77}, {77, 75}, {79, 77}, {77, 79}});
  for (int32_t y = 70; y < 85; ++y)
    for (int32_t x = 70; x < 85; ++x) EXPECT_EQ(IsNew(tinyDiamonds, x, y), diamond.Contains(x, y)) << x << ", " << y;
}

}  // namespace
}  // namespace tarnix::testing

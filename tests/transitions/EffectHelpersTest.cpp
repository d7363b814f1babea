/*
 * Checks the parts that the effect routines are built from: the table of labels and routines, the
 * scaled frame sizes, the collector that turns many rectangles into one region, the polygon,
 * sector and rotation helpers, and the blending and revealing of pixels. Most expectations are
 * small cases worked out by hand, with y growing downwards. Region results are compared as
 * rectangle lists, and the reveal test uses the position-coded pictures of the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <vector>

#include "tests/transitions/ControlFixture.h"
#include "tests/transitions/EffectFixture.h"
#include "toolkit/gfx/Canvas.h"
#include "transitions/effects/ComplexRegion.h"
#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/RegionHelpers.h"

namespace tarnix::testing {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// The labels are compared letter for letter, misspellings included, so correcting one in the table
// fails here.
TEST(EffectTable, KeepsTheStoredLabels) {
  for (size_t s = 1; s <= 172; ++s) ASSERT_NE(EffectTable[s].Name, nullptr) << s;
  EXPECT_STREQ(EffectTable[1].Name, "Expand from right");
  EXPECT_STREQ(EffectTable[18].Name, EffectTable[33].Name);  // repeated labels stay repeated
  EXPECT_STREQ(EffectTable[25].Name, EffectTable[34].Name);
  EXPECT_STREQ(EffectTable[76].Name, "Unven shred from bottom");
  EXPECT_STREQ(EffectTable[117].Name, "Starburst anticlockwise from center");
  EXPECT_STREQ(EffectTable[127].Name, "Speckle appear from top");
  EXPECT_STREQ(EffectTable[128].Name, "Random squares appear");
  EXPECT_STREQ(EffectTable[135].Name, "Push and sqeeze down");
  EXPECT_STREQ(EffectTable[146].Name, "Rectangles apear from left and disapear to right");
  EXPECT_STREQ(EffectTable[172].Name, "Channel Mix");
  // Styles up to 127 have no routine in the table, so a caller must look at the pointer before
  // calling through it.
  for (size_t s = 1; s <= 127; ++s) EXPECT_EQ(EffectTable[s].Routine, nullptr) << s;
  for (size_t s = 128; s <= 172; ++s) EXPECT_NE(EffectTable[s].Routine, nullptr) << s;
}

// Both sides keep the picture's proportions: 600 x 800 at 25 percent gives 150 x 200.
TEST(EffectTable, ScaledSizesFollowTheLongerSide) {
  const FrameVariables landscape = ComputeFrameVariables(1024, 768, 50, 1);
  EXPECT_EQ(landscape.sw, 512);
  EXPECT_EQ(landscape.sh, 384);
  const FrameVariables portrait = ComputeFrameVariables(600, 800, 25, 1);
  EXPECT_EQ(portrait.sh, 200);
  EXPECT_EQ(portrait.sw, 150);
}

TEST(ComplexRegion, StartsEmptyWithTheSentinelBounds) {
  TComplexRegion r;
  EXPECT_EQ(r.Capacity(), 0);
  EXPECT_EQ(r.Count(), 0);
  // Left and top start at the highest value, right and bottom near the lowest, so taking minimum
  // and maximum with the first rectangle yields that rectangle.
  EXPECT_EQ(r.Bounds(), (Rect{2147483647, 2147483647, -2147483647, -2147483647}));
  EXPECT_FALSE(r.CreateRegion().has_value());
}

TEST(ComplexRegion, GrowsFiveHundredRectanglesAtATime) {
  TComplexRegion r;
  r.AddRect(0, 0, 1, 1);
  EXPECT_EQ(r.Capacity(), 500);
  const Rect* block = r.Rects().data();
  for (int32_t i = 1; i < 500; ++i) r.AddRect(i, 0, i + 1, 1);
  EXPECT_EQ(r.Rects().data(), block);  // one allocation for the first 500
  r.AddRect(500, 0, 501, 1);
  EXPECT_EQ(r.Capacity(), 1000);
  EXPECT_EQ(r.Count(), 501);
  EXPECT_EQ(r.Rects()[499], (Rect{499, 0, 500, 1}));  // kept across the growth
  // The 501 touching squares merge into a single rectangle.
  EXPECT_EQ(r.CreateRegion()->Rects(), (std::vector<Rect>{{0, 0, 501, 1}}));
  r.Reset();
  EXPECT_EQ(r.Capacity(), 0);
  EXPECT_EQ(r.Bounds(), TComplexRegion::kEmptyBounds);
  EXPECT_FALSE(r.CreateRegion().has_value());
}

TEST(ComplexRegion, EmptyRectanglesWidenTheBoundsOnly) {
  TComplexRegion r;
  r.AddRect(10, 10, 20, 20);
  r.AddRect(-5, 15, -5, 40);  // Left = Right: no pixels
  r.AddRect(30, 50, 25, 45);  // inverted
  // Each edge is widened on its own: the second rectangle brings left to -5 and bottom to 40, the
  // third right to 25 and bottom to 45.
  EXPECT_EQ(r.Bounds(), (Rect{-5, 10, 25, 45}));
  const auto region = r.CreateRegion();
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->Rects(), (std::vector<Rect>{{10, 10, 20, 20}}));
  EXPECT_EQ(r.CreateRegion()->Rects(), region->Rects());  // the collection is not consumed
}

TEST(RegionHelpers, PolygonRegionReadsCornerPairs) {
  const std::vector<int32_t> triangle{0, 0, 40, 20, 0, 40};
  EXPECT_EQ(PolygonRegion(triangle).Rects(), Region::Polygon(std::vector<Point>{{0, 0}, {40, 20}, {0, 40}}).Rects());
  const std::vector<int32_t> quad{5, 0, 10, 5, 5, 10, 0, 5};
  EXPECT_EQ(PolygonRegion(quad).Rects(),
            Region::Polygon(std::vector<Point>{{5, 0}, {10, 5}, {5, 10}, {0, 5}}).Rects());
  // Without this, two empty regions would also pass the comparison above.
  EXPECT_FALSE(PolygonRegion(quad).IsEmpty());
}

TEST(RegionHelpers, SectorWithOnePointIsEmptyAndWithTwoATriangle) {
  EXPECT_TRUE(SectorRegion(100, 100, 50, -kPi / 2, kPi, 1).IsEmpty());
  // Two steps of a quarter of the way to 0: points at -90 and -45 degrees.
  const Region two = SectorRegion(100, 100, 50, -kPi / 2, 0, 2);
  // The end angle itself gets no point. The second point is 100 + 35.36 and 100 - 35.36, rounded
  // to the nearest pixel: (135, 65).
  EXPECT_EQ(two.Rects(), Region::Polygon(std::vector<Point>{{100, 100}, {100, 50}, {135, 65}}).Rects());
  EXPECT_TRUE(SectorRegion(100, 100, 50, 0, 1, 0).IsEmpty());
}

TEST(RegionHelpers, RotatePointsTurnsClockwiseOnTheScreen) {
  std::vector<Point> points{{110, 50}, {100, 40}, {97, 53}};
  RotatePoints(points, 100, 50, 0);
  EXPECT_EQ(points, (std::vector<Point>{{110, 50}, {100, 40}, {97, 53}}));
  RotatePoints(points, 100, 50, kPi / 2);
  // An offset (x, y) from the centre becomes (-y, x): (97, 53) lies at (-3, 3), turns to (-3, -3)
  // and lands on (97, 47).
  EXPECT_EQ(points, (std::vector<Point>{{100, 60}, {110, 50}, {97, 47}}));
}

TEST(RegionHelpers, BlendRectMovesEachComponentByTheShiftedDifference) {
  Bitmap dst(8, 4, RGB(0, 255, 10)), src(8, 4, RGB(255, 0, 10));
  BlendRect(dst, src, 50, 2, 1, 3, 2);
  const uint8_t* p = dst.Row(1) + 3 * 2;
  // Half of 255 is 127.5 and the change is rounded down: red gains 127, green loses 128. Rounding
  // towards zero would leave green at 128.
  EXPECT_EQ(p[2], 127);  // red: 0 towards 255
  EXPECT_EQ(p[1], 127);  // green: 255 towards 0
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(PixelAt(dst, 1, 1), RGB(0, 255, 10));  // outside the rectangle
  EXPECT_EQ(PixelAt(dst, 5, 1), RGB(0, 255, 10));
  EXPECT_EQ(PixelAt(dst, 2, 3), RGB(0, 255, 10));
  BlendRect(dst, src, 100, 0, 0, 8, 4);
  // 24 bytes are the 8 pixels of a row, so padding is not compared.
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(std::memcmp(dst.Row(y), src.Row(y), 24), 0);
}

TEST(EffectDrawing, PictureSeedStaysWithTheBitmapAndTurnsDependOnItsParity) {
  const Bitmap a(4, 4), b(4, 4);
  EXPECT_EQ(PictureSeed(a), PictureSeed(a));
  // The bitmaps have the same size and are filled alike, so the seed must come from the object and
  // not from its content.
  EXPECT_NE(PictureSeed(a), PictureSeed(b));
  // 25 percent of a full turn is a quarter turn, positive for an even seed and negative for an odd
  // one.
  EXPECT_DOUBLE_EQ(double(TurnAngle(25, 2)), double(kPi / 2));
  EXPECT_DOUBLE_EQ(double(TurnAngle(25, 3)), double(-kPi / 2));
}

TEST(EffectDrawing, RevealCopiesInsideTheRegionAndLeavesNoClip) {
  EffectPictures pics(20, 10);
  Bitmap screen(pics.Old);
  const Region r = Region::FromRect({3, 2, 9, 7});
  // The screen is passed for both of the first two arguments, so the pixels outside the region
  // must simply stay as they were.
  RevealRegion(screen, screen, pics.New, r);
  ExpectReveal(screen, r, "reveal");
  // A clip left on the screen would restrict whatever is drawn on it next.
  EXPECT_EQ(screen.Clip(), nullptr);
}

}  // namespace
}  // namespace tarnix::testing

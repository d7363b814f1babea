#include "toolkit/gfx/Region.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gfx/PixelAccess.h"

namespace tarnix {
namespace {
using testing::Mask;

TEST(Region, EmptyAndInvertedRectanglesGiveNothing) {
  EXPECT_TRUE(Region().IsEmpty());
  EXPECT_EQ(Region().Bounds(), (Rect{}));
  for (Rect r : {Rect{0, 0, 0, 5}, Rect{3, 3, 3, 3}, Rect{5, 0, 1, 4}, Rect{0, 5, 4, 1}})
    EXPECT_TRUE(Region::FromRect(r).IsEmpty()) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
}

TEST(Region, RectangleExcludesRightAndBottom) {
  const Region r = Region::FromRect({1, 1, 3, 4});
  EXPECT_EQ(Mask(r, {0, 0, 4, 5}), "....\n.##.\n.##.\n.##.\n....\n");
  EXPECT_EQ(r.Bounds(), (Rect{1, 1, 3, 4}));
}

TEST(Region, FromRectsIsTheUnionAndSkipsEmptyOnes) {
  const std::vector<Rect> rects = {{0, 0, 2, 2}, {1, 1, 4, 3}, {3, 0, 3, 9}, {9, 9, 2, 2}, {0, 4, 1, 5}};
  const Region r = Region::FromRects(rects);
  EXPECT_EQ(Mask(r, {0, 0, 5, 6}), "##...\n####.\n.###.\n.....\n#....\n.....\n");
  EXPECT_EQ(r.Bounds(), (Rect{0, 0, 4, 5}));
  EXPECT_EQ(r.Area(), 10);  // overlaps count once
  EXPECT_TRUE(Region::FromRects({}).IsEmpty());
  EXPECT_EQ(Region().Area(), 0);
  // Banded output: sorted by top, then left, without overlaps.
  const std::vector<Rect> banded = r.Rects();
  for (size_t i = 1; i < banded.size(); ++i) {
    const Rect &a = banded[i - 1], &b = banded[i];
    EXPECT_TRUE(a.Top < b.Top || (a.Top == b.Top && a.Right <= b.Left));
  }
}

// Many overlapping rectangles, both packed into few rows and spread over rows far apart (the two
// ways the sweep orders its edges), give the same region as joining them one by one.
TEST(Region, FromRectsOfManyRectanglesEqualsTheirJoin) {
  for (const int32_t rowStep : {1, 50'000'000}) {
    std::vector<Rect> rects;
    uint32_t seed = 12345;
    auto next = [&seed](int32_t n) { return int32_t((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    for (int i = 0; i < 400; ++i) {
      const int32_t left = next(300) - 50, top = (next(40) - 20) * rowStep;
      rects.push_back({left, top, left + next(30), top + (next(4) + (i % 7 == 0 ? -1 : 1)) * rowStep});
    }
    Region joined;
    for (const Rect& r : rects) joined = Region::Combine(joined, Region::FromRect(r), CombineMode::Or);
    EXPECT_EQ(Region::FromRects(rects).Rects(), joined.Rects()) << "row step " << rowStep;
  }
}

// A grid of copies of a shape, far apart, touching and overlapping one another (shapes made of
// several boxes a row, of bands of many rows, and of rows cut into two), is the union of the
// copies joined one by one.
TEST(Region, TiledIsTheUnionOfTheCopies) {
  const Point diamond[] = {{-9, 0}, {0, -9}, {9, 0}, {0, 9}};
  const Point notch[] = {{-6, -6}, {6, -6}, {6, 6}, {0, 0}, {-6, 6}};
  const Region shapes[] = {Region::Polygon(diamond), Region::Ellipse({-7, -5, 7, 5}), Region::Polygon(notch),
                           Region::FromRects(std::vector<Rect>{{-4, -4, -1, 4}, {1, -4, 4, 4}})};
  for (const Region& shape : shapes)
    for (const int32_t step : {30, 12, 8, 5}) {
      Region joined;
      for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 3; ++j) {
          Region copy = shape;
          copy.Offset(-3 + i * step, 2 + j * step);
          joined = Region::Combine(joined, copy, CombineMode::Or);
        }
      const Rect everywhere{-1000, -1000, 1000, 1000}, within{2, 5, 31, 40};
      EXPECT_EQ(Region::Tiled(shape, -3, step, 4, 2, step, 3, everywhere).Rects(), joined.Rects()) << "step " << step;
      EXPECT_EQ(Region::Tiled(shape, -3, step, 4, 2, step, 3, within).Rects(),
                Region::Combine(joined, Region::FromRect(within), CombineMode::And).Rects())
          << "step " << step << " within";
    }
  EXPECT_TRUE(Region::Tiled(Region(), 0, 5, 3, 0, 5, 3, {0, 0, 50, 50}).IsEmpty());
  EXPECT_TRUE(Region::Tiled(shapes[0], 0, 5, 0, 0, 5, 3, {0, 0, 50, 50}).IsEmpty());
}

TEST(Region, CombineModes) {
  const Region a = Region::FromRect({0, 0, 3, 1}), b = Region::FromRect({2, 0, 5, 1});
  const struct {
    CombineMode mode;
    const char* mask;
  } cases[] = {{CombineMode::And, "..#..\n"},
               {CombineMode::Or, "#####\n"},
               {CombineMode::Xor, "##.##\n"},
               {CombineMode::Diff, "##...\n"}};
  for (auto c : cases) EXPECT_EQ(Mask(Region::Combine(a, b, c.mode), {0, 0, 5, 1}), c.mask);
  EXPECT_TRUE(Region::Combine(a, Region(), CombineMode::And).IsEmpty());
  EXPECT_EQ(Mask(Region::Combine(Region(), b, CombineMode::Xor), {0, 0, 5, 1}), "..###\n");
}

TEST(Region, OffsetContainsAndCopies) {
  Region r = Region::FromRect({0, 0, 2, 2});
  Region copy = r;
  r.Offset(-3, 10);
  EXPECT_EQ(r.Bounds(), (Rect{-3, 10, -1, 12}));
  EXPECT_TRUE(r.Contains(-2, 11));
  EXPECT_FALSE(r.Contains(-1, 11));
  EXPECT_EQ(copy.Bounds(), (Rect{0, 0, 2, 2}));
  Region moved = std::move(copy);
  EXPECT_EQ(moved.Bounds(), (Rect{0, 0, 2, 2}));
  EXPECT_TRUE(copy.IsEmpty());  // a moved-from region is usable and empty
}

TEST(Region, FarOutsideCoordinatesAreKept) {
  const Region r = Region::FromRect({-4000, -2000, 6000, 3000});
  EXPECT_EQ(r.Bounds(), (Rect{-4000, -2000, 6000, 3000}));
  EXPECT_TRUE(r.Contains(-4000, 2999));
}

}  // namespace
}  // namespace tarnix

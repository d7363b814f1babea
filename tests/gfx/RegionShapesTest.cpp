#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {
namespace {
using testing::Mask;

TEST(RegionShapes, EllipseMasks) {
  EXPECT_EQ(Mask(Region::Ellipse({0, 0, 6, 4}), {0, 0, 6, 4}), ".####.\n######\n######\n.####.\n");
  EXPECT_EQ(Mask(Region::Ellipse({0, 0, 5, 5}), {0, 0, 5, 5}), ".###.\n#####\n#####\n#####\n.###.\n");
  EXPECT_EQ(Mask(Region::Ellipse({10, 20, 13, 21}), {10, 20, 13, 21}), "###\n");
  for (Rect r : {Rect{0, 0, 0, 5}, Rect{0, 0, 5, 0}, Rect{5, 5, 0, 0}}) EXPECT_TRUE(Region::Ellipse(r).IsEmpty());
}

TEST(RegionShapes, RoundRectMasks) {
  EXPECT_EQ(Mask(Region::RoundRect({0, 0, 8, 6}, 4, 4), {0, 0, 8, 6}),
            ".######.\n########\n########\n########\n########\n.######.\n");
  EXPECT_EQ(Mask(Region::RoundRect({0, 0, 9, 7}, 6, 6), {0, 0, 9, 7}),
            ".#######.\n#########\n#########\n#########\n#########\n#########\n.#######.\n");
  // No corner ellipse: the plain rectangle. A corner ellipse larger than the rectangle is clamped.
  EXPECT_EQ(Mask(Region::RoundRect({1, 1, 4, 3}, 0, 7), {0, 0, 5, 4}), ".....\n.###.\n.###.\n.....\n");
  EXPECT_EQ(Mask(Region::RoundRect({0, 0, 6, 4}, 600, 400), {0, 0, 6, 4}), Mask(Region::Ellipse({0, 0, 6, 4}), {0, 0, 6, 4}));
}

// Style 85 at half progress on 800 x 600: the round rectangle (0, 0, 800, 600) with 720 x 540
// corners exactly fills the bitmap, so combined by exclusive-or with the bitmap's rectangle only
// the four corners outside the rounded corners remain.
TEST(RegionShapes, EllipticRevealRoundRectFillsItsBitmap) {
  const Region round = Region::RoundRect({0, 0, 800, 600}, 720, 540);
  EXPECT_EQ(round.Bounds(), (Rect{0, 0, 800, 600}));
  for (Point p : {Point{400, 0}, Point{400, 599}, Point{0, 300}, Point{799, 300}}) EXPECT_TRUE(round.Contains(p.X, p.Y));
  const Region corners = Region::Combine(Region::FromRect({0, 0, 800, 600}), round, CombineMode::Xor);
  for (Point p : {Point{0, 0}, Point{799, 0}, Point{0, 599}, Point{799, 599}, Point{100, 20}})
    EXPECT_TRUE(corners.Contains(p.X, p.Y)) << p.X << "," << p.Y;
  for (Point p : {Point{400, 0}, Point{400, 300}, Point{0, 300}, Point{799, 300}, Point{400, 599}})
    EXPECT_FALSE(corners.Contains(p.X, p.Y)) << p.X << "," << p.Y;
  // The four corners mirror each other.
  for (int32_t y = 0; y < 600; y += 7)
    for (int32_t x = 0; x < 400; x += 3) {
      const bool in = corners.Contains(x, y);
      ASSERT_EQ(corners.Contains(799 - x, y), in) << x << "," << y;
      ASSERT_EQ(corners.Contains(x, 599 - y), in) << x << "," << y;
    }
}

TEST(RegionShapes, CurvedRevealReachesFarOutside) {
  // Style 58 on 800 x 600 at half progress: (-1600, -5, 800, 605) with 1600 x 1600 corners.
  const Region r = Region::RoundRect({-1600, -5, 800, 605}, 1600, 1600);
  EXPECT_EQ(r.Bounds(), (Rect{-1600, -5, 800, 605}));
  EXPECT_TRUE(r.Contains(799, 300));
  EXPECT_FALSE(r.Contains(799, 0));  // the moving edge is a curve
  EXPECT_TRUE(r.Contains(0, 0));
}

TEST(RegionShapes, TriangleMask) {
  const std::vector<Point> triangle = {{0, 0}, {4, 0}, {0, 4}};
  EXPECT_EQ(Mask(Region::Polygon(triangle), {0, 0, 4, 4}), "###.\n##..\n#...\n....\n");
  // Orientation does not matter.
  const std::vector<Point> reversed = {{0, 4}, {4, 0}, {0, 0}};
  EXPECT_EQ(Mask(Region::Polygon(reversed), {0, 0, 4, 4}), "###.\n##..\n#...\n....\n");
}

// The sector of centre (0, 0), radius 10 from angle 0 to pi/2 in two steps is the triangle of the
// centre and the arc points at 0 and pi/4: (10, 0) and (7, 7).
TEST(RegionShapes, TwoStepSectorTriangle) {
  const std::vector<Point> sector = {{0, 0}, {10, 0}, {int32_t(std::lround(10 * std::cos(M_PI / 4))), int32_t(std::lround(10 * std::sin(M_PI / 4)))}};
  ASSERT_EQ(sector[2], (Point{7, 7}));
  const Region r = Region::Polygon(sector);
  EXPECT_EQ(Mask(r, {0, 0, 11, 8}),
            "##########.\n"
            ".########..\n"
            "..#######..\n"
            "...#####...\n"
            "....####...\n"
            ".....###...\n"
            "......#....\n"
            "...........\n");
  EXPECT_EQ(r.Bounds(), (Rect{0, 0, 10, 7}));
}

TEST(RegionShapes, DegeneratePolygonsRevealNothing) {
  const std::vector<std::vector<Point>> cases = {
      {},
      {{3, 3}},
      {{0, 0}, {10, 10}},               // the two-point polygon of a one-step sector
      {{0, 0}, {10, 10}, {0, 0}},       // two distinct points
      {{0, 0}, {5, 5}, {10, 10}},       // collinear
      {{0, 0}, {10, 0}, {20, 0}},       // flat
  };
  for (const auto& points : cases) EXPECT_TRUE(Region::Polygon(points).IsEmpty()) << points.size();
}

TEST(RegionShapes, WindingAndAlternateFill) {
  // A square traced twice: winding number 2 inside, so winding fills it and alternate does not.
  const std::vector<Point> twice = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_EQ(Region::Polygon(twice, PolyFillMode::Winding).Bounds(), (Rect{0, 0, 4, 4}));
  EXPECT_TRUE(Region::Polygon(twice, PolyFillMode::Alternate).IsEmpty());
  // A five-pointed star: the centre pentagon is inside only with winding.
  const std::vector<Point> star = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  EXPECT_TRUE(Region::Polygon(star, PolyFillMode::Winding).Contains(10, 11));
  EXPECT_FALSE(Region::Polygon(star, PolyFillMode::Alternate).Contains(10, 11));
  EXPECT_TRUE(Region::Polygon(star, PolyFillMode::Alternate).Contains(10, 3));
}

TEST(RegionShapes, RectanglePolygonEqualsRectangle) {
  const std::vector<Point> square = {{-3, 2}, {5, 2}, {5, 9}, {-3, 9}};
  EXPECT_EQ(Region::Polygon(square).Rects(), Region::FromRect({-3, 2, 5, 9}).Rects());
}

// Winding number of the pixel centre by casting a ray to the right: every edge crossing the
// centre's row strictly right of the centre counts with its direction.
bool CentreInside(const std::vector<Point>& pts, int32_t x, int32_t y, PolyFillMode mode) {
  int winding = 0;
  const int64_t cy2 = 2 * int64_t(y) + 1, cx2 = 2 * int64_t(x) + 1;  // doubled centre
  for (size_t i = 0; i < pts.size(); ++i) {
    Point a = pts[i], b = pts[(i + 1) % pts.size()];
    if (a.Y == b.Y) continue;
    const int dir = a.Y < b.Y ? 1 : -1;
    if (a.Y > b.Y) std::swap(a, b);
    if (cy2 < 2 * int64_t(a.Y) || cy2 >= 2 * int64_t(b.Y)) continue;
    // crossing x doubled = 2 a.X + (cy2 - 2 a.Y) (b.X - a.X) / (b.Y - a.Y); right of the centre?
    const int64_t dy = b.Y - a.Y;
    const int64_t lhs = 2 * int64_t(a.X) * dy + (cy2 - 2 * int64_t(a.Y)) * (int64_t(b.X) - a.X);
    if (lhs > cx2 * dy) winding += mode == PolyFillMode::Winding ? dir : 1;
  }
  return mode == PolyFillMode::Winding ? winding != 0 : (winding & 1) != 0;
}

TEST(RegionShapes, RandomPolygonsMatchPointTests) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int32_t> coord(-8, 40), count(3, 24);
  for (int round = 0; round < 300; ++round) {
    std::vector<Point> pts(size_t(count(rng)));
    for (Point& p : pts) p = {coord(rng), coord(rng)};
    for (PolyFillMode mode : {PolyFillMode::Winding, PolyFillMode::Alternate}) {
      const Region r = Region::Polygon(pts, mode);
      for (int32_t y = -9; y < 41; ++y)
        for (int32_t x = -9; x < 41; ++x)
          ASSERT_EQ(r.Contains(x, y), CentreInside(pts, x, y, mode)) << "round " << round << " at " << x << "," << y;
    }
  }
}

TEST(RegionShapes, RandomRoundRectsMatchPointTests) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int32_t> coord(-5, 30), corner(0, 40);
  for (int round = 0; round < 300; ++round) {
    const Rect rect{coord(rng), coord(rng), coord(rng), coord(rng)};
    const int32_t ew = corner(rng), eh = corner(rng);
    const Region r = Region::RoundRect(rect, ew, eh);
    if (IsRectEmpty(rect)) {
      EXPECT_TRUE(r.IsEmpty());
      continue;
    }
    const int64_t w = RectWidth(rect), h = RectHeight(rect), cw = std::min<int64_t>(ew, w), ch = std::min<int64_t>(eh, h);
    for (int32_t y = -6; y < 31; ++y)
      for (int32_t x = -6; x < 31; ++x) {
        bool in = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
        if (in && cw > 0 && ch > 0) {
          // Distance of the doubled centre from the nearer corner ellipse's centre, when in a corner.
          const int64_t X = std::max<int64_t>(0, cw - std::min<int64_t>(2 * (x - rect.Left) + 1, 2 * (rect.Right - x) - 1));
          const int64_t Y = std::max<int64_t>(0, ch - std::min<int64_t>(2 * (y - rect.Top) + 1, 2 * (rect.Bottom - y) - 1));
          in = X * X * ch * ch + Y * Y * cw * cw <= cw * cw * ch * ch;
        }
        ASSERT_EQ(r.Contains(x, y), in) << "round " << round << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace tarnix

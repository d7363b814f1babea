/*
 * Renders single frames of styles 154 to 167 and compares the part showing the new picture with
 * regions built by hand from polygon corners. A frame comes from a style number and a progress p,
 * and its shape follows from the scaled sizes X and Y and their halves hx and hy. ExpectReveal
 * takes the expected area as a region or as a predicate, while the zigzag test counts new pixels
 * along one line through OriginAt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/transitions/EffectFixture.h"

namespace tarnix::testing {
namespace {

Region Polygon(std::vector<Point> corners) { return Region::Polygon(corners, PolyFillMode::Winding); }

// On 1024 x 768 at p = 50: X = 512, Y = 384, cx = 512, cy = 384.
TEST(PolygonStyles, HalfWayShapesOnALandscapePicture) {
  const EffectPictures pics(1024, 768);
  // The tip lies 2X deep and the base spans cy - Y to cy + Y, so at half way the triangle already
  // touches the right edge.
  ExpectReveal(pics.Frame(154, 50), Polygon({{0, 0}, {1024, 384}, {0, 768}}), "154");
  const Region bowTie = Region::Combine(Polygon({{0, 0}, {512, 384}, {0, 768}}),
                                        Polygon({{1024, 0}, {512, 384}, {1024, 768}}), CombineMode::Or);
  ExpectReveal(pics.Frame(158, 50), bowTie, "158");
  const Region diamond = Polygon({{0, 384}, {512, 0}, {1024, 384}, {512, 768}});
  ExpectReveal(pics.Frame(165, 50), diamond, "165");
  ExpectReveal(pics.Frame(166, 50), Region::Combine(Region::FromRect({0, 0, 1024, 768}), diamond, CombineMode::Diff),
               "166");
  // 167: the ring between half-diagonals 768 x 576 and 256 x 192.
  const Region ring = Region::Combine(Polygon({{-256, 384}, {512, -192}, {1280, 384}, {512, 960}}),
                                      Polygon({{256, 384}, {512, 192}, {768, 384}, {512, 576}}), CombineMode::Diff);
  ExpectReveal(pics.Frame(167, 50), ring, "167");
  // 162: hs = 76, ws = 102, d = 38 + 192 = 230: upper 230 and 78, lower 690 and 538, x = 0 .. 1122.
  std::vector<Point> zigzag;
  // The upper edge runs left to right and the lower one back, so the outline closes without
  // crossing itself. Both edges turn at the same x, which keeps the band 2d = 460 high in every
  // column: 690 - 230 and 538 - 78.
  for (int32_t i = 0; i < 12; ++i) zigzag.push_back({i * 102, i % 2 ? 78 : 230});
  for (int32_t i = 11; i >= 0; --i) zigzag.push_back({i * 102, i % 2 ? 538 : 690});
  ExpectReveal(pics.Frame(162, 50), Polygon(zigzag), "162");
}

TEST(PolygonStyles, EdgeTrianglesGrowFromTheMiddleOfEachEdge) {
  const EffectPictures pics(200, 100);  // p = 30: X = 60, Y = 30, hx = 30, hy = 15
  ExpectReveal(pics.Frame(155, 30), Polygon({{200, 20}, {80, 50}, {200, 80}}), "155");
  ExpectReveal(pics.Frame(157, 30), Polygon({{40, 100}, {100, 40}, {160, 100}}), "157");
  // The tips pass each other (y = 60 from above, 40 from below), so the shapes overlap in the
  // middle and Or must keep that part.
  const Region vertical = Region::Combine(Polygon({{40, 0}, {100, 60}, {160, 0}}),
                                          Polygon({{40, 100}, {100, 40}, {160, 100}}), CombineMode::Or);
  ExpectReveal(pics.Frame(159, 30), vertical, "159: tips 2Y deep");
  Region cross = Polygon({{0, 35}, {30, 50}, {0, 65}});
  for (auto shape : {std::vector<Point>{{200, 35}, {170, 50}, {200, 65}}, std::vector<Point>{{70, 0}, {100, 15}, {130, 0}},
                     std::vector<Point>{{70, 100}, {100, 85}, {130, 100}}})
    cross = Region::Combine(cross, Polygon(shape), CombineMode::Or);
  ExpectReveal(pics.Frame(160, 30), cross, "160");
  // 161: a = 70, b = 35: the whole picture minus the four quarter-size triangles.
  Region open = Region::FromRect({0, 0, 200, 100});
  // Xor cuts the triangles out only because they lie inside the picture and do not overlap; a
  // shared area would be switched back on.
  for (auto shape : {std::vector<Point>{{0, 15}, {70, 50}, {0, 85}}, std::vector<Point>{{200, 15}, {130, 50}, {200, 85}},
                     std::vector<Point>{{30, 0}, {100, 35}, {170, 0}}, std::vector<Point>{{30, 100}, {100, 65}, {170, 100}}})
    open = Region::Combine(open, Polygon(shape), CombineMode::Xor);
  ExpectReveal(pics.Frame(161, 30), open, "161");
}

TEST(PolygonStyles, NothingToRevealWhileTheScaledSizesAreZero) {
  // MulDiv rounds to nearest: 40 * 1 / 100 = 0.4 gives 0.
  const EffectPictures pics(40, 30);  // p = 1: X = Y = 0
  for (int32_t style : {154, 155, 156, 157, 158, 159, 160, 165, 167})
    ExpectReveal(pics.Frame(style, 1), [](int32_t, int32_t) { return false; }, "style " + std::to_string(style));
}

TEST(PolygonStyles, ZigzagBandsNeverVanish) {
  // 1024 x 768 at p = 1: X = 10, Y = 8, d = MulDiv(76, 1, 100) + 4 = 5: a band 10 pixels thick.
  const Bitmap horizontal = EffectPictures(1024, 768).Frame(162, 1);
  int32_t thickness = 0;
  // Column 51 is halfway along the first 102-pixel slope, away from the corners; the height there
  // is still 2d = 10.
  for (int32_t y = 0; y < 768; ++y) thickness += OriginAt(horizontal, 51, y).New;
  EXPECT_EQ(thickness, 10);
  // 163 on 768 x 1024: ws = 76, d = MulDiv(76, 1, 100) + hx (X = 8, hx = 4) = 5.
  const Bitmap vertical = EffectPictures(768, 1024).Frame(163, 1);
  thickness = 0;
  for (int32_t x = 0; x < 768; ++x) thickness += OriginAt(vertical, x, 51).New;
  EXPECT_EQ(thickness, 10);
}

}  // namespace
}  // namespace tarnix::testing

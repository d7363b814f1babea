#include "transitions/RegionStyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "toolkit/base/Random.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/SimdLevel.h"
#include "transitions/PixelStyles.h"
#include "transitions/RegionBuilders.h"

namespace tarnix {
namespace {

std::string Show(const std::vector<Rect>& rects) {
  std::string s;
  for (const Rect& r : rects) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "(" + std::string.
    s += '(';
    s += std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ",";
    s += std::to_string(r.Bottom) + ")";
  }
  return s;
}

// The region of a style on 800 x 600 with Step 4 (Band 36).
Region StyleRegion(int style, int32_t p) { return BuildStyleRegion(uint8_t(style), ComputeFrameVariables(800, 600, p, 4)); }

TEST(RegionStyles, BarsFromTheRightThroughBothPhases) {
  EXPECT_EQ(ComputeFrameVariables(800, 600, 30, 4).Band, 36);
  std::vector<Rect> even, snapped, second;
  for (int32_t i = 0; i <= 600; i += 10) {
    even.push_back({320, i, 800, i + 5});
    snapped.push_back({0, i, 800, i + 5});
  }
  // p 30: hsize 480, the even bars from the right.
  EXPECT_EQ(Show(StyleRegion(60, 30).Rects()), Show(Region::FromRects(even).Rects()));
  // p 48: hsize 768, and 800 < 36 + 768: the bars snap to full width.
  EXPECT_EQ(Show(StyleRegion(60, 48).Rects()), Show(Region::FromRects(snapped).Rects()));
  // Without the snap (p 47, hsize 752) they still grow.
  EXPECT_FALSE(StyleRegion(60, 47).Contains(47, 0));
  // p 51: hsize 816 > 800: the even bars are full and the odd ones grow from 784.
  for (int32_t i = 5; i < 605; i += 10) {
    second.push_back({0, i - 5, 800, i});
    second.push_back({784, i, 800, i + 5});
  }
  EXPECT_EQ(Show(StyleRegion(60, 51).Rects()), Show(Region::FromRects(second).Rects()));
}

TEST(RegionStyles, ClampAtZeroNeverSnaps) {
  // Style 64 grows sw from both sides: at p 99 (sw 792) the bars are 8 pixels short.
  const Region r = StyleRegion(64, 99);
  EXPECT_TRUE(r.Contains(8, 0));
  EXPECT_FALSE(r.Contains(7, 0));
  EXPECT_TRUE(r.Contains(791, 5));
  EXPECT_FALSE(r.Contains(792, 5));
}

TEST(RegionStyles, EllipticRevealInFillsThePictureAtHalfWay) {
  // p 50: the round rectangle is exactly the picture with 720 x 540 corner ellipses; only the
  // four corners outside them show the new picture.
  const Region r = StyleRegion(85, 50);
  const Region corners =
      Region::Combine(Region::FromRect({0, 0, 800, 600}), Region::RoundRect({0, 0, 800, 600}, 720, 540), CombineMode::Xor);
  EXPECT_EQ(Show(r.Rects()), Show(corners.Rects()));
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}}) EXPECT_TRUE(r.Contains(x, y));
  for (auto [x, y] : {std::pair{400, 0}, {0, 300}, {400, 300}, {799, 300}}) EXPECT_FALSE(r.Contains(x, y));
}

TEST(RegionStyles, CurvedRevealSizesFollowTheirOwnQuantities) {
  // 83 turns on a 2H x 2H corner ellipse where 80 to 82 use 2W x 2H.
  const FrameVariables v = ComputeFrameVariables(800, 600, 40, 4);  // sw 320, sh 240
  EXPECT_EQ(Show(BuildStyleRegion(83, v).Rects()), Show(Region::RoundRect({160, 120, 2400, 1800}, 1200, 1200).Rects()));
  EXPECT_EQ(Show(BuildStyleRegion(80, v).Rects()), Show(Region::RoundRect({-1600, -1200, 640, 480}, 1600, 1200).Rects()));
  // 84 sizes its ellipse from sw and sh: (9 * 320) div 5 = 576, (9 * 240) div 5 = 432.
  EXPECT_EQ(Show(BuildStyleRegion(84, v).Rects()), Show(Region::RoundRect({80, 60, 720, 540}, 576, 432).Rects()));
}

TEST(RegionStyles, CrissCrossFromBottomLeftAndTopRightIsAnIntersection) {
  const FrameVariables v = ComputeFrameVariables(800, 600, 30, 4);
  const Region a = BarsRegion(800, 600, 2 * v.sw, 2 * v.sh, 1, 1, v.Band);
  const Region b = BarsRegion(800, 600, 2 * v.sw, 2 * v.sh, 2, 2, v.Band);
  EXPECT_EQ(Show(BuildStyleRegion(99, v).Rects()), Show(Region::Combine(a, b, CombineMode::And).Rects()));
}

TEST(RegionStyles, ShredStripsOverlapAndJitterAroundTheFront) {
  // 803 x 602: strips of rows i .. i + 5 + 2 every 5 rows; the jitter is at most 803 div 7 - 1.
  SetRandomState(7);
  const Region r = ShredRegion(803, 602, 400, 0, 2, 0);
  const std::vector<Rect> rects = r.Rects();
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(r.Bounds().Top, 0);
  EXPECT_EQ(r.Bounds().Bottom, 602 + 5);  // the last strip starts at 600 and reaches past the picture
  for (const Rect& box : rects) {
    EXPECT_EQ(box.Left, 0);
    EXPECT_GE(box.Right, 400 - 113);
    EXPECT_LE(box.Right, 400 + 113);
  }
  // At full size the jitter is gone: Random(0) is 0.
  EXPECT_EQ(Show(ShredRegion(803, 602, 803, 0, 1, 0).Rects()), Show(Region::FromRect({0, 0, 803, 607}).Rects()));
}

TEST(RegionStyles, RandomSquaresOfSeventeenPixelCells) {
  // 800 x 600 at p 50: cell 50 div 10 + 600 div 50 = 17, squares of 34 x 34 around grid points.
  const Region r = StyleRegion(127, 50);
  std::vector<Rect> expected;
  SetRandomState(99);
  const Region drawn = StyleRegion(127, 50);
  SetRandomState(99);
  int present = 0, points = 0;
  for (int32_t x = 0; x < 800; x += 17)
    for (int32_t y = 0; y < 600; y += 17, ++points)
      if (Random(100) < 50) {
        expected.push_back({x - 17, y - 17, x + 17, y + 17});
        ++present;
      }
  EXPECT_EQ(Show(drawn.Rects()), Show(Region::FromRects(expected).Rects()));
  EXPECT_EQ(points, 48 * 36);
  EXPECT_NEAR(present, points / 2, points / 10);
  // Every frame draws afresh.
  EXPECT_NE(Show(StyleRegion(127, 50).Rects()), Show(drawn.Rects()));
}

TEST(RegionStyles, RandomStylesDrawFromTheSharedGeneratorAtEveryFrame) {
  const FrameVariables v = ComputeFrameVariables(320, 240, 37, 4);
  for (int style : {65, 68, 76, 79, 100, 109, 123, 124, 125, 126, 127}) {
    SetRandomState(1234);
    const std::string first = Show(BuildStyleRegion(uint8_t(style), v).Rects());
    const uint32_t after = RandomState();
    EXPECT_NE(after, 1234u) << style;
    SetRandomState(1234);
    EXPECT_EQ(Show(BuildStyleRegion(uint8_t(style), v).Rects()), first) << style;
    EXPECT_NE(Show(BuildStyleRegion(uint8_t(style), v).Rects()), first) << style;
  }
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
  return true;
}

TEST(RegionStyles, FadeIsTwoTruncatingDivisions) {
  Bitmap frame(2, 1), picture(2, 1);
  frame.Row(0)[0] = 200;
  picture.Row(0)[0] = 100;
  frame.Row(0)[3] = 255;
  picture.Row(0)[3] = 0;
  Bitmap half(frame);
  BlendBitmaps(half, frame, picture, 50);
  EXPECT_EQ(half.Row(0)[0], 150);
  Bitmap one(frame);
  BlendBitmaps(one, one, picture, 1);  // in place
  EXPECT_EQ(one.Row(0)[3], 252);       // 255 * 99 div 100, not 255 - 255 div 100 rounded otherwise
}

TEST(RegionStyles, FadeMatchesTheFormulaForEveryByteAndProgress) {
  for (uint32_t k = 0; k < 100; ++k)
    for (uint32_t x = 0; x <= 255; ++x) ASSERT_EQ(Weigh(uint8_t(x), WeightMultiplier(uint16_t(k))), x * k / 100) << x << " " << k;
  // Every pair of bytes in every component, on rows whose length is no multiple of a vector, at
  // every progress, from another bitmap and in place, with every kernel the processor can run;
  // every third progress also writes the frame into a larger bitmap at an offset, whose rows start
  // at every alignment, and must leave the rest of it alone.
  const int32_t W = 257, H = 256;
  Bitmap a(W, H), b(W, H), out(W, H), shown(W + 13, H + 2);
  const Point at{5, 1};
  constexpr TColor kSurround = 0x00FF00;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        a.Row(y)[3 * x + c] = uint8_t(x + 85 * c);
        b.Row(y)[3 * x + c] = uint8_t(y + 85 * c);
      }
  const SimdLevel level = CurrentSimdLevel();
  for (SimdLevel kernel : {SimdLevel::Scalar, SimdLevel::Avx2, SimdLevel::Avx512}) {
    if (!UseSimdLevel(kernel)) continue;
    for (int32_t p = 0; p <= 100; ++p) {
      const bool inPlace = p % 2 == 1, intoShown = p % 3 == 0;
      if (inPlace) out = a;
      FillRect(shown, shown.Bounds(), kSurround);
      BlendBitmaps(out, inPlace ? out : a, b, p, intoShown ? &shown : nullptr, at);
      for (int32_t y = 0; y < H; ++y)
        for (int32_t i = 0; i < 3 * W; ++i) {
          const int32_t base = a.Row(y)[i], picture = b.Row(y)[i];
          ASSERT_EQ(out.Row(y)[i], (base * (100 - p)) / 100 + (p * picture) / 100)
              << "p " << p << " base " << base << " picture " << picture << " kernel " << int(kernel);
        }
      if (!intoShown) continue;
      Bitmap expected(W + 13, H + 2);
      FillRect(expected, expected.Bounds(), kSurround);
      Draw(expected, at.X, at.Y, out);
      ASSERT_TRUE(SamePixels(shown, expected)) << "p " << p << " kernel " << int(kernel);
    }
  }
  UseSimdLevel(level);
}

// A picture whose every pixel differs from its neighbours.
Bitmap Numbered(int32_t w, int32_t h, uint8_t salt) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      b.Row(y)[3 * x] = uint8_t(x + salt);
      b.Row(y)[3 * x + 1] = uint8_t(y);
      b.Row(y)[3 * x + 2] = uint8_t(x * 7 + y * 13 + salt);
    }
  return b;
}

TEST(RegionStyles, PivotsCopyThePictureAtTheEndAndKeepTheSnapshotAtTheStart) {
  const Bitmap snapshot = Numbered(61, 37, 1), picture = Numbered(61, 37, 100);
  for (Point pivot : {Point{-1, -1}, Point{-1, 37}, Point{61, -1}, Point{61, 37}}) {
    Bitmap frame(snapshot);
    RotateBitmap(frame, snapshot, picture, pivot, 0);  // p 100
    EXPECT_TRUE(SamePixels(frame, picture));
    Bitmap start(61, 37);
    RotateBitmap(start, snapshot, picture, pivot, std::numbers::pi / 2);  // p 0
    EXPECT_TRUE(SamePixels(start, snapshot));
  }
}

TEST(RegionStyles, PivotRoundsEveryPixelLikeTheFormula) {
  // Large pictures, so the walk along a row runs long; in place and from another bitmap; with
  // every kernel the processor can run.
  const int32_t W = 1500, H = 700;
  const Bitmap snapshot = Numbered(W, H, 3), picture = Numbered(W, H, 200);
  Bitmap frame(W, H);
  const SimdLevel level = CurrentSimdLevel();
  for (auto [kernel, p] : {std::pair{SimdLevel::Scalar, 1}, {SimdLevel::Scalar, 37}, {SimdLevel::Scalar, 63},
                           {SimdLevel::Avx2, 1}, {SimdLevel::Avx2, 50}, {SimdLevel::Avx2, 99},
                           {SimdLevel::Avx512, 1}, {SimdLevel::Avx512, 50}, {SimdLevel::Avx512, 99}}) {
    if (!UseSimdLevel(kernel)) continue;
    const double theta = (100 - p) * std::numbers::pi / 200, c = std::cos(theta), s = std::sin(theta);
    for (Point pivot : {Point{-1, -1}, Point{-1, H}, Point{W, -1}, Point{W, H}}) {
      if (pivot.X < 0) {
        RotateBitmap(frame, snapshot, picture, pivot, theta);
      } else {
        frame = snapshot;
        RotateBitmap(frame, frame, picture, pivot, theta);
      }
      for (int32_t y = 0; y < H; y += 3)
        for (int32_t x = 0; x < W; ++x) {
          const double dx = x - pivot.X, dy = y - pivot.Y;
          const int32_t sx = pivot.X + int32_t(std::nearbyint(dx * c - dy * s));
          const int32_t sy = pivot.Y + int32_t(std::nearbyint(dx * s + dy * c));
          const bool inside = sx >= 0 && sx < W && sy >= 0 && sy < H;
          const uint8_t* expected = inside ? picture.Row(sy) + 3 * sx : snapshot.Row(y) + 3 * x;
          ASSERT_EQ(std::memcmp(frame.Row(y) + 3 * x, expected, 3), 0)
              << p << " at " << x << ", " << y << " kernel " << int(kernel);
        }
    }
  }
  UseSimdLevel(level);
}

TEST(RegionStyles, OnlyStylesFiftyEightToOneHundredTwentySevenBelongHere) {
  for (int style : {0, 1, 57, 128, 172, 255}) {
    EXPECT_FALSE(IsRegionStyle(uint8_t(style))) << style;
    EXPECT_FALSE(IsPixelStyle(uint8_t(style))) << style;
  }
  for (int style = 58; style <= 127; ++style)
    EXPECT_NE(IsRegionStyle(uint8_t(style)), style >= 118 && style <= 122) << style;
  for (int style = 118; style <= 122; ++style) EXPECT_TRUE(IsPixelStyle(uint8_t(style)));
}

}  // namespace
}  // namespace tarnix

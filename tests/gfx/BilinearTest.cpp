#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/gfx/PixelAccess.h"
#include "tests/gfx/SimdLevels.h"
#include "toolkit/gfx/Bilinear.h"
#include "toolkit/gfx/BlurredCover.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {
namespace {

uint8_t Mix(int a, int b, int w) { return uint8_t((a * (256 - w) + b * w + 128) >> 8); }

// Bilinear resampling pixel by pixel, straight from its rule: the centre of destination pixel i
// of n falls at from + (i + 0.5) * extent / n - 0.5 source pixels, floored to 1/256 and kept
// within the source; the two rows are mixed first, then the two columns.
void Reference(Bitmap& dst, const Bitmap& src, const SourceRect& r) {
  auto at = [](double from, double extent, int32_t n, int32_t i, int32_t m) {
    const double s = from + (i + 0.5) * extent / n - 0.5;
    return std::clamp<int64_t>(int64_t(std::floor(s * 256)), 0, int64_t(m - 1) * 256);
  };
  for (int32_t y = 0; y < dst.Height(); ++y) {
    const int64_t sy = at(r.Top, r.Height, dst.Height(), y, src.Height());
    const int32_t y0 = int32_t(sy >> 8), y1 = std::min(y0 + 1, src.Height() - 1), fy = int32_t(sy & 255);
    for (int32_t x = 0; x < dst.Width(); ++x) {
      const int64_t sx = at(r.Left, r.Width, dst.Width(), x, src.Width());
      const int32_t x0 = int32_t(sx >> 8), x1 = std::min(x0 + 1, src.Width() - 1), fx = int32_t(sx & 255);
      for (int c = 0; c < 3; ++c) {
        const uint8_t left = Mix(src.Row(y0)[x0 * 3 + c], src.Row(y1)[x0 * 3 + c], fy);
        const uint8_t right = Mix(src.Row(y0)[x1 * 3 + c], src.Row(y1)[x1 * 3 + c], fy);
        dst.Row(y)[x * 3 + c] = Mix(left, right, fx);
      }
    }
  }
}

Bitmap Noise(int32_t w, int32_t h, std::mt19937& rng) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t k = 0; k < w * 3; ++k) b.Row(y)[k] = uint8_t(rng());
  return b;
}

using testing::SamePixels;

class Bilinear : public testing::AtSimdLevel {};

// Zooms in and out, pans past the edges, one-pixel sources and destinations, widths that leave
// every kind of vector tail; one scaler for all, as frame after frame uses it.
TEST_P(Bilinear, GivesTheReferencesBytes) {
  std::mt19937 rng(99);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  BilinearScaler scaler;
  for (int round = 0; round < 400; ++round) {
    const Bitmap src = Noise(int32_t(uniform(1, 120)), int32_t(uniform(1, 9)), rng);
    Bitmap got(int32_t(uniform(1, 150)), int32_t(uniform(1, 9))), want = got;
    const double w = uniform(0.2, 1.5) * src.Width(), h = uniform(0.2, 1.5) * src.Height();
    const SourceRect r{uniform(-0.2 * w, src.Width() - 0.8 * w), uniform(-0.2 * h, src.Height() - 0.8 * h), w, h};
    scaler.Draw(got, src, r);
    Reference(want, src, r);
    ASSERT_TRUE(SamePixels(got, want)) << "round " << round << ": " << src.Width() << "x" << src.Height() << " to "
                                       << got.Width() << "x" << got.Height() << " from " << r.Left << "," << r.Top
                                       << " " << r.Width << "x" << r.Height;
  }
}

TEST_P(Bilinear, TheWholeSourceAtItsOwnSizeIsAnExactCopy) {
  std::mt19937 rng(7);
  const Bitmap src = Noise(333, 20, rng);
  Bitmap dst(333, 20);
  BilinearScaler().Draw(dst, src, {0, 0, 333, 20});
  EXPECT_TRUE(SamePixels(dst, src));
}

// Left half red, right half blue: the backdrop is smooth across the middle and darker than the
// picture, the colours staying on their sides; every level makes the same bytes.
TEST_P(Bilinear, BlurredCoverIsSmoothDarkAndTheSameAtEveryLevel) {
  Bitmap picture(400, 300, RGB(240, 0, 0));
  FillRect(picture, {200, 0, 400, 300}, RGB(0, 0, 240));
  BilinearScaler scaler;
  Bitmap backdrop(960, 540);
  BlurredCover(backdrop, picture, scaler);
  const TColor left = testing::PixelAt(backdrop, 20, 270), right = testing::PixelAt(backdrop, 939, 270);
  EXPECT_GT(GetRValue(left), 120);
  EXPECT_LT(GetRValue(left), 240);
  EXPECT_LT(GetBValue(left), 20);
  EXPECT_GT(GetBValue(right), 120);
  EXPECT_LT(GetBValue(right), 240);
  // Across the middle no step between neighbours is larger than a few levels.
  for (int32_t x = 400; x < 560; ++x)
    EXPECT_LE(std::abs(int(GetRValue(testing::PixelAt(backdrop, x + 1, 270))) - int(GetRValue(testing::PixelAt(backdrop, x, 270)))), 4) << x;
  const SimdLevel level = CurrentSimdLevel();
  ASSERT_TRUE(UseSimdLevel(SimdLevel::Scalar));
  Bitmap scalar(960, 540);
  BlurredCover(scalar, picture, scaler);
  UseSimdLevel(level);
  EXPECT_TRUE(SamePixels(backdrop, scalar));
}

INSTANTIATE_TEST_SUITE_P(Kernels, Bilinear, testing::kEverySimdLevel, testing::SimdLevelName);

}  // namespace
}  // namespace tarnix

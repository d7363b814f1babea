#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/gfx/PixelAccess.h"
#include "tests/gfx/SimdLevels.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Region.h"
#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {
namespace {

// The stretch copy pixel by pixel, straight from its rule: destination pixel i of n along an axis
// (counted from the swapped edge when the extent is negative, backwards when exactly one of the two
// extents is negative) takes source pixel floor((2i + 1) * m / (2n)) of m; pixels outside either
// bitmap or outside the clip are left alone, and the source is read as it was before the copy.
void ReferenceStretch(Bitmap& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Bitmap& srcIn, int32_t sx,
                      int32_t sy, int32_t sw, int32_t sh) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  const Bitmap src = srcIn;  // unchanged while dst is written, also when both are one bitmap
  auto source = [](int64_t i, int64_t d, int64_t dExtent, int64_t s, int64_t sExtent) {
    const int64_t n = std::abs(dExtent), m = std::abs(sExtent);
    const int64_t j = (dExtent < 0) != (sExtent < 0) ? n - 1 - (i - (dExtent > 0 ? d : d + dExtent)) : i - (dExtent > 0 ? d : d + dExtent);
    return (sExtent > 0 ? s : s + sExtent) + (2 * j + 1) * m / (2 * n);
  };
  const int64_t x0 = dw > 0 ? dx : int64_t(dx) + dw, y0 = dh > 0 ? dy : int64_t(dy) + dh;
  for (int64_t y = y0; y < y0 + std::abs(dh); ++y)
    for (int64_t x = x0; x < x0 + std::abs(dw); ++x) {
      const int64_t srcX = source(x, dx, dw, sx, sw), srcY = source(y, dy, dh, sy, sh);
      if (x < 0 || y < 0 || x >= dst.Width() || y >= dst.Height()) continue;
      if (srcX < 0 || srcY < 0 || srcX >= src.Width() || srcY >= src.Height()) continue;
      if (dst.Clip() && !dst.Clip()->Contains(int32_t(x), int32_t(y))) continue;
      testing::SetPixel(dst, int32_t(x), int32_t(y), testing::PixelAt(src, int32_t(srcX), int32_t(srcY)));
    }
}

Bitmap Noise(int32_t w, int32_t h, std::mt19937& rng) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (uint8_t *p = b.Row(y), *end = p + b.Stride(); p != end; ++p) *p = uint8_t(rng());
  return b;
}

bool SamePixelsAndPadding(const Bitmap& a, const Bitmap& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), a.Stride()) != 0) return false;
  return true;
}

// Random cases run with every kernel this processor has: each must give the reference's bytes,
// row padding included.
class AgainstReference : public testing::AtSimdLevel {
 protected:
  int32_t Uniform(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
  Bitmap Noise(int32_t w, int32_t h) { return tarnix::Noise(w, h, rng_); }
  // A clip region of a few random rectangles about the bitmap, or none.
  std::optional<Region> RandomClip(const Bitmap& b) {
    if (Uniform(0, 2) != 0) return std::nullopt;
    std::vector<Rect> rects;
    for (int k = Uniform(1, 4); k > 0; --k) {
      const int32_t l = Uniform(-5, b.Width()), t = Uniform(-2, b.Height());
      rects.push_back({l, t, l + Uniform(0, 40), t + Uniform(0, 5)});
    }
    return Region::FromRects(rects);
  }

  std::mt19937 rng_{1234};
};

// Stretches, shrinks, mirrors, self-copies and clip regions.
TEST_P(AgainstReference, StretchBlt) {
  auto uniform = [&](int32_t lo, int32_t hi) { return Uniform(lo, hi); };
  for (int round = 0; round < 2500; ++round) {
    const bool self = uniform(0, 3) == 0;
    Bitmap src = Noise(uniform(1, 80), uniform(1, 8));
    Bitmap dst = self ? src : Noise(uniform(1, 90), uniform(1, 8));
    const std::optional<Region> clip = RandomClip(dst);
    const bool clipped = clip.has_value();
    // Extents: equal (plain and mirrored copies), near each other, or anything up to strong shrinks.
    int32_t dw = uniform(1, 100) * (uniform(0, 2) ? 1 : -1), dh = uniform(1, 9) * (uniform(0, 3) ? 1 : -1);
    int32_t sw;
    switch (uniform(0, 3)) {
      case 0: sw = dw * (uniform(0, 1) ? 1 : -1); break;
      case 1: sw = dw + uniform(-3, 3); break;
      case 2: sw = uniform(-300, 300); break;
      default: sw = uniform(-100, 100); break;
    }
    const int32_t sh = uniform(-9, 9);
    const int32_t dx = uniform(-30, dst.Width() + 30), dy = uniform(-3, dst.Height() + 3);
    const int32_t sx = uniform(-30, src.Width() + 30), sy = uniform(-3, src.Height() + 3);

    Bitmap expected = dst;
    if (clipped) expected.SelectClip(*clip);
    ReferenceStretch(expected, dx, dy, dw, dh, self ? dst : src, sx, sy, sw, sh);
    if (clipped) dst.SelectClip(*clip);
    if (self)
      StretchBlt(dst, dx, dy, dw, dh, dst, sx, sy, sw, sh);
    else
      StretchBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh);
    ASSERT_TRUE(SamePixelsAndPadding(dst, expected))
        << "round " << round << (self ? " self" : "") << (clipped ? " clipped" : "") << ": dst " << dx << "," << dy
        << " " << dw << "x" << dh << " src " << sx << "," << sy << " " << sw << "x" << sh;
  }
}

// Pictures with runs and single pixels of the transparent colour, drawn at random places, onto
// themselves and through clip regions.
TEST_P(AgainstReference, DrawTransparent) {
  const TColor key = RGB(200, 0, 200);
  for (int round = 0; round < 1500; ++round) {
    const bool self = Uniform(0, 3) == 0;
    Bitmap src = Noise(Uniform(1, 80), Uniform(1, 6));
    for (int k = Uniform(0, 12); k > 0; --k) {
      const int32_t x = Uniform(0, src.Width() - 1), y = Uniform(0, src.Height() - 1);
      FillRect(src, {x, y, x + Uniform(1, 30), y + 1}, key);
    }
    // Near misses: one component differs from the key.
    for (int k = Uniform(0, 6); k > 0; --k)
      testing::SetPixel(src, Uniform(0, src.Width() - 1), Uniform(0, src.Height() - 1),
                        key ^ (TColor(1) << (8 * Uniform(0, 2))));
    Bitmap dst = self ? src : Noise(Uniform(1, 90), Uniform(1, 6));
    const std::optional<Region> clip = RandomClip(dst);
    const int32_t x = Uniform(-20, dst.Width()), y = Uniform(-3, dst.Height());

    Bitmap expected = dst;
    const Bitmap source = self ? dst : src;
    for (int32_t sy = 0; sy < source.Height(); ++sy)
      for (int32_t sx = 0; sx < source.Width(); ++sx) {
        const int32_t dx = x + sx, dy = y + sy;
        if (dx < 0 || dy < 0 || dx >= dst.Width() || dy >= dst.Height()) continue;
        if ((clip && !clip->Contains(dx, dy)) || testing::PixelAt(source, sx, sy) == key) continue;
        testing::SetPixel(expected, dx, dy, testing::PixelAt(source, sx, sy));
      }
    if (clip) dst.SelectClip(*clip);
    DrawTransparent(dst, x, y, self ? dst : src, key);
    ASSERT_TRUE(SamePixelsAndPadding(dst, expected))
        << "round " << round << (self ? " self" : "") << (clip ? " clipped" : "") << " at " << x << "," << y;
  }
}

// Streamed rows start at every alignment and end at every length; clipped, stretched and partly
// outside copies take the ordinary paths. The bytes are those of CopyRect, row padding included.
TEST(CopyRectStreaming, GivesTheBytesOfCopyRect) {
  std::mt19937 rng(99);
  auto uniform = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  for (int round = 0; round < 200; ++round) {
    const Bitmap src = Noise(uniform(1300, 1700), 6, rng);
    Bitmap streamed = Noise(uniform(1300, 1700), 6, rng), copied = streamed;
    if (uniform(0, 2) == 0) {
      const Region clip = Region::FromRects(std::vector<Rect>{{uniform(-5, 100), 0, uniform(1400, 1800), 3},
                                                              {uniform(0, 900), 3, uniform(900, 1000), 6}});
      streamed.SelectClip(clip);
      copied.SelectClip(clip);
    }
    const int32_t x = uniform(-20, 20), w = uniform(1000, 1700), sx = uniform(-10, 10);
    const Rect d{x, uniform(-1, 1), x + w, uniform(4, 7)};
    const Rect s = uniform(0, 4) == 0 ? Rect{sx, 0, sx + w / 2, 6} : Rect{sx, d.Top, sx + w, d.Bottom};
    CopyRectStreaming(streamed, d, src, s);
    CopyRect(copied, d, src, s);
    ASSERT_TRUE(SamePixelsAndPadding(streamed, copied)) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, AgainstReference, testing::kEverySimdLevel, testing::SimdLevelName);

}  // namespace
}  // namespace tarnix

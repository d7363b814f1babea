#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/transitions/ControlFixture.h"
#include "tests/transitions/EffectFixture.h"
#include "toolkit/base/Random.h"
#include "toolkit/gfx/Blend.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/SimdLevel.h"
#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/PixelKernels.h"

namespace tarnix::testing {
namespace {

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
  return true;
}

// "Pixelate" on 1024 x 768: at p = 50 f = 98, ox = 502, oy = 376, a 20 x 16 source blended at
// 50 % and stretched onto (-1004, -752, 3032 x 2272); at p = 1 f = 178, ox = 18, oy = 14, a
// 988 x 740 source onto (-36, -28, 1096 x 824) without a blend.
TEST(PixelStyles, PixelateZoomsIntoTheCentre) {
  const EffectPictures pics(1024, 768);
  Bitmap half(pics.Old);
  AlphaBlendRect(half, pics.New, 128, {502, 376, 522, 392});
  StretchBlt(half, -1004, -752, 3032, 2272, half, 502, 376, 20, 16);
  EXPECT_TRUE(SamePixels(pics.Frame(168, 50), half));
  Bitmap first(pics.Old);
  StretchBlt(first, -36, -28, 1096, 824, pics.Old, 18, 14, 988, 740);
  EXPECT_TRUE(SamePixels(pics.Frame(168, 1), first));
  // Only 41 to 59 blend: at 40 every pixel is an old one, at 60 a new one.
  const Bitmap before = pics.Frame(168, 40), after = pics.Frame(168, 60);
  for (int32_t y = 0; y < 768; y += 7)
    for (int32_t x = 0; x < 1024; x += 7) {
      ASSERT_FALSE(OriginAt(before, x, y).New);
      ASSERT_TRUE(OriginAt(after, x, y).New);
    }
}

// The numbers each unit gets: one draw per unit in the order the style visits them.
std::vector<int32_t> Draws(uint32_t seed, size_t count) {
  RandomStateScope scope(seed);
  std::vector<int32_t> numbers(count);
  for (int32_t& n : numbers) n = Random(100);
  return numbers;
}

// Dissolve visits the rows from the bottom up, each from the left, at every vector level.
TEST(PixelStyles, DissolveRevealsThePixelsWhoseNumberIsBelowTheProgress) {
  const SimdLevel level = CurrentSimdLevel();
  for (SimdLevel use : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Scalar}) {
    if (!UseSimdLevel(use)) continue;
    for (auto [w, h] : {std::pair{64, 48}, std::pair{61, 20}}) {
      const EffectPictures pics(w, h);
      const std::vector<int32_t> numbers = Draws(PictureSeed(pics.New), size_t(w * h));
      for (int32_t p : {1, 37, 99})
        ExpectReveal(pics.Frame(169, p),
                     [&](int32_t x, int32_t y) { return numbers[size_t((h - 1 - y) * w + x)] < p; },
                     "p " + std::to_string(p) + " on " + std::to_string(w));
    }
  }
  UseSimdLevel(level);
}

TEST(PixelStyles, DissolveKeepsTheSequenceWhereADrawIsRejected) {
  // State 0 gives the output 0, whose low product falls below the rejection threshold: that
  // number is drawn again from the next state. The row starts on it, or meets it in its second
  // block of 32 pixels.
  uint32_t inverse = random_math::kMultiplier;  // of the multiplier, modulo 2^32 (Newton's iteration)
  for (int i = 0; i < 5; ++i) inverse *= 2 - random_math::kMultiplier * inverse;
  uint32_t fortyBefore = 0;
  for (int i = 0; i < 40; ++i) fortyBefore = (fortyBefore - random_math::kIncrement) * inverse;
  uint32_t state = fortyBefore;
  for (int i = 0; i < 40; ++i) state = random_math::Step(state);
  ASSERT_EQ(state, 0u);
  const SimdLevel level = CurrentSimdLevel();
  for (uint32_t start : {0u, fortyBefore}) {
    const std::vector<int32_t> numbers = Draws(start, 96);
    SetRandomState(start);
    for (int i = 0; i < 96; ++i) Random(100);
    const uint32_t after = RandomState();
    for (SimdLevel use : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Scalar}) {
      if (!UseSimdLevel(use)) continue;
      Bitmap dst(96, 1, RGB(1, 2, 3));
      const Bitmap in(96, 1, RGB(200, 100, 50)), out(96, 1, RGB(9, 9, 9));
      SetRandomState(start);
      RandomDraws draws;
      CopyPixelsBelow(draws, dst.Row(0), in.Row(0), out.Row(0), 96, 50);
      EXPECT_EQ(draws.State(), after) << int(use);
      for (int32_t x = 0; x < 96; ++x)
        EXPECT_EQ(PixelAt(dst, x, 0), numbers[size_t(x)] < 50 ? RGB(200, 100, 50) : RGB(9, 9, 9))
            << x << " " << int(use);
    }
  }
  UseSimdLevel(level);
}

TEST(PixelStyles, RandomBarsCopyWholeRowsAndColumns) {
  const EffectPictures pics(64, 48);
  const std::vector<int32_t> rows = Draws(PictureSeed(pics.New), 48), columns = Draws(PictureSeed(pics.New), 64);
  for (int32_t p : {1, 37, 99}) {
    ExpectReveal(pics.Frame(170, p), [&](int32_t, int32_t y) { return rows[size_t(47 - y)] < p; }, "170");
    ExpectReveal(pics.Frame(171, p), [&](int32_t x, int32_t) { return columns[size_t(x)] < p; }, "171");
  }
}

// Each component moves by floor(alpha * (new - old) / 256), at every vector level, over rows of
// whole vector blocks and odd tails, in place or into a third row.
TEST(PixelStyles, ComponentBlendMatchesItsFormula) {
  uint32_t seed = 99;
  const auto byte = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 23); };
  const int32_t alphas[][3] = {{0, 256, 17}, {256, 0, 255}, {128, 1, 256}, {255, 255, 255}};
  const SimdLevel level = CurrentSimdLevel();
  for (SimdLevel use : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Scalar}) {
    if (!UseSimdLevel(use)) continue;
    for (const auto& alpha : alphas)
      for (int32_t n : {1, 31, 32, 97}) {
        std::vector<uint8_t> from(size_t(n) * 3), src(from.size()), want(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
          from[i] = byte();
          src[i] = i % 7 == 0 ? uint8_t(255 - from[i]) : byte();  // the largest differences too
          want[i] = uint8_t(from[i] + ((alpha[i % 3] * (int32_t(src[i]) - from[i])) >> 8));
        }
        const ComponentBlend blend(alpha);
        std::vector<uint8_t> apart(from.size()), inPlace(from);
        blend.Row(apart.data(), from.data(), src.data(), n);
        blend.Row(inPlace.data(), inPlace.data(), src.data(), n);
        EXPECT_EQ(apart, want) << int(use) << " " << n << " " << alpha[0];
        EXPECT_EQ(inPlace, want) << int(use) << " " << n << " " << alpha[0];
      }
  }
  UseSimdLevel(level);
}

TEST(PixelStyles, ChannelMixFadesOneComponentAfterAnother) {
  const Bitmap picture(8, 4, RGB(250, 150, 50));
  const uint8_t oldValue[3] = {90, 20, 10}, newValue[3] = {50, 150, 250};  // blue, green, red
  int32_t c1, c2;
  {
    RandomStateScope scope(PictureSeed(picture));
    c1 = Random(3);
    do c2 = Random(3);
    while (c2 == c1);
  }
  const int32_t c3 = 3 - c1 - c2;
  const auto frame = [&](int32_t p) {
    Bitmap screen(8, 4, RGB(10, 20, 90));
    EffectTable[172].Routine(screen, picture, 8, 4, MulDiv(8, p, 100), MulDiv(MulDiv(8, p, 100), 4, 8), p);
    return screen;
  };
  const Bitmap at33 = frame(33), at34 = frame(34), at99 = frame(99);
  const uint8_t* px = at33.Row(3) + 3 * 5;
  EXPECT_EQ(px[c1], newValue[c1]);
  EXPECT_EQ(px[c2], oldValue[c2]);
  EXPECT_EQ(px[c3], oldValue[c3]);
  px = at34.Row(0);
  EXPECT_EQ(px[c1], newValue[c1]);
  EXPECT_EQ(px[c2], oldValue[c2] + ((8 * (newValue[c2] - oldValue[c2])) >> 8));  // alpha = MulDiv(256, 1, 33)
  EXPECT_EQ(px[c3], oldValue[c3]);
  EXPECT_TRUE(SamePixels(at99, picture));
}

}  // namespace
}  // namespace tarnix::testing

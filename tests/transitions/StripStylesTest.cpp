#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/transitions/EffectFixture.h"
#include "toolkit/base/Random.h"
#include "transitions/effects/EffectDrawing.h"

namespace tarnix::testing {
namespace {

// Style 128 on 1024 x 768: s = 16, cells of 32, 32 columns by 24 rows, one draw per cell taken
// column by column from the picture's seed; a cell shows when its number is below p.
TEST(StripStyles, RandomSquaresRevealTheCellsWhoseNumberIsBelowTheProgress) {
  const EffectPictures pics(1024, 768);
  std::vector<std::vector<int32_t>> numbers(32, std::vector<int32_t>(24));
  SetRandomState(PictureSeed(pics.New));
  for (auto& column : numbers)
    for (int32_t& n : column) n = Random(100);
  for (int32_t p : {1, 50, 99}) {
    ExpectReveal(pics.Frame(128, p), [&](int32_t x, int32_t y) { return numbers[size_t(x / 32)][size_t(y / 32)] < p; },
                 "p " + std::to_string(p));
  }
}

TEST(StripStyles, EvenBlindsWidenFromTheMiddleOfEachPeriod) {
  // 1024 wide: s = 26, period 52, blinds centred at 26, 78, ..., 1014; at p = 50 each is 26 wide.
  ExpectReveal(EffectPictures(1024, 60).Frame(137, 50), [](int32_t x, int32_t) { return x % 52 >= 13 && x % 52 < 39; },
               "137");
  // 100 high: s = 3, period 6, a = MulDiv(3, 50, 100) = 2.
  ExpectReveal(EffectPictures(300, 100).Frame(138, 50), [](int32_t, int32_t y) { return y % 6 >= 1 && y % 6 < 5; },
               "138");
}

TEST(StripStyles, UnevenBlindsUseTheScaledSizeAsTheirPeriod) {
  const EffectPictures pics(1024, 768);  // p = 50: X = 512, Y = 384, blinds 256 and 192 wide
  ExpectReveal(pics.Frame(139, 50), [](int32_t x, int32_t) { return x % 512 < 256; }, "139");
  ExpectReveal(pics.Frame(140, 50), [](int32_t x, int32_t) { return (1023 - x) % 512 < 256; }, "140");
  ExpectReveal(pics.Frame(141, 50), [](int32_t, int32_t y) { return y % 384 < 192; }, "141");
  ExpectReveal(pics.Frame(142, 50), [](int32_t, int32_t y) { return (767 - y) % 384 < 192; }, "142");
  // 40 x 400 at p = 1: X = 0, so the horizontal blinds draw nothing (and end).
  const EffectPictures narrow(40, 400);
  for (int32_t style : {139, 140, 146, 147})
    ExpectReveal(narrow.Frame(style, 1), [](int32_t, int32_t) { return false; }, "style " + std::to_string(style));
}

TEST(StripStyles, BandsGoWithTheBlinds) {
  // 200 x 100 at p = 50: t = 5, bands 2b = 6 thick centred at -5, 10, 25, ..., 85 (the last below
  // 100); X = 100, blinds 50 wide.
  const auto band = [](int32_t v) { return v < 97 && ((v + 5) % 15 < 3 || (v + 5) % 15 >= 12); };
  const EffectPictures pics(200, 100);
  ExpectReveal(pics.Frame(146, 50), [&](int32_t x, int32_t y) { return band(y) || x % 100 < 50; }, "146");
  ExpectReveal(pics.Frame(147, 50), [&](int32_t x, int32_t y) { return band(y) || (199 - x) % 100 < 50; }, "147");
  const EffectPictures tall(100, 200);  // t = 5 across the width, Y = 100
  ExpectReveal(tall.Frame(148, 50), [&](int32_t x, int32_t y) { return band(x) || y % 100 < 50; }, "148");
  ExpectReveal(tall.Frame(149, 50), [&](int32_t x, int32_t y) { return band(x) || (199 - y) % 100 < 50; }, "149");
  // Less than 20 pixels across the bands: t = 0 and nothing shows until the control draws 100.
  ExpectReveal(EffectPictures(400, 19).Frame(146, 90), [](int32_t, int32_t) { return false; }, "146 low");
  ExpectReveal(EffectPictures(19, 400).Frame(149, 90), [](int32_t, int32_t) { return false; }, "149 narrow");
}

}  // namespace
}  // namespace tarnix::testing

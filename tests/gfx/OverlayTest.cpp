#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Overlay.h"
#include "toolkit/gfx/Text.h"

namespace tarnix {
namespace {

// A caption with an edge, recorded once, laid over backgrounds it was never drawn on: within one
// level of drawing it there directly, and the background untouched outside the letters.
TEST(Overlay, LaysADrawingOverAnyBackgroundAsDrawingItThereWould) {
  Font font;
  font.Size = 20;
  font.Bold = true;
  font.Color = RGB(250, 240, 20);
  font.Outline = true;
  Overlay overlay;
  overlay.Begin({30, 10, 258, 72});
  for (Bitmap* layer : {&overlay.OverBlack(), &overlay.OverWhite()}) TextOut(*layer, 10, 8, "Summer 1999", font);
  std::mt19937 rng(3);
  for (int round = 0; round < 3; ++round) {
    Bitmap direct(260, 80), laid(260, 80);
    for (int32_t y = 0; y < 80; ++y)
      for (int32_t k = 0; k < 260 * 3; ++k) direct.Row(y)[k] = laid.Row(y)[k] = uint8_t(rng());
    TextOut(direct, 40, 18, "Summer 1999", font);
    overlay.DrawOver(laid);
    for (int32_t y = 0; y < 80; ++y)
      for (int32_t k = 0; k < 260 * 3; ++k)
        ASSERT_LE(std::abs(int(direct.Row(y)[k]) - int(laid.Row(y)[k])), 1) << "byte " << k << " of row " << y;
  }
}

TEST(Overlay, ABoxReachingPastTheDestinationIsClipped) {
  Overlay overlay;
  overlay.Begin({-5, -5, 5, 5});
  FillRect(overlay.OverBlack(), overlay.OverBlack().Bounds(), RGB(9, 9, 9));
  FillRect(overlay.OverWhite(), overlay.OverWhite().Bounds(), RGB(9, 9, 9));
  Bitmap dst(8, 8, RGB(200, 200, 200));
  overlay.DrawOver(dst);
  EXPECT_EQ(dst.Row(4)[4 * 3], 9);
  EXPECT_EQ(dst.Row(5)[4 * 3], 200);
  EXPECT_EQ(dst.Row(4)[5 * 3], 200);
}

}  // namespace
}  // namespace tarnix

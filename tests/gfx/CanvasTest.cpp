#include "toolkit/gfx/Canvas.h"

#include <gtest/gtest.h>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {
namespace {
using testing::Mask;
using testing::Numbered;
using testing::PixelAt;

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;

// Which pixels of b have colour c, as a mask.
std::string ColourMask(const Bitmap& b, TColor c) {
  std::string out;
  for (int32_t y = 0; y < b.Height(); ++y) {
    for (int32_t x = 0; x < b.Width(); ++x) out += PixelAt(b, x, y) == c ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(Canvas, FillRectClipsToBitmapAndRegion) {
  Bitmap b(5, 3, kBlue);
  FillRect(b, {-10, 1, 3, 100}, kRed);
  EXPECT_EQ(ColourMask(b, kRed), ".....\n###..\n###..\n");
  Bitmap c(5, 3, kBlue);
  ClipScope clip(c, Region::Combine(Region::FromRect({0, 0, 2, 3}), Region::FromRect({3, 0, 5, 1}), CombineMode::Or));
  FillRect(c, c.Bounds(), kRed);
  EXPECT_EQ(ColourMask(c, kRed), "##.##\n##...\n##...\n");
}

TEST(Canvas, EmptyClipRegionDrawsNothing) {
  Bitmap b(4, 4, kBlue);
  ClipScope clip(b, Region());
  FillRect(b, b.Bounds(), kRed);
  EXPECT_EQ(ColourMask(b, kBlue), "####\n####\n####\n####\n");
}

TEST(Canvas, DrawPlacesWholeSourceAndClips) {
  const Bitmap src = Numbered(3, 2);
  Bitmap b(4, 4, 0);
  Draw(b, 2, -1, src);
  EXPECT_EQ(PixelAt(b, 2, 0), PixelAt(src, 0, 1));
  EXPECT_EQ(PixelAt(b, 3, 0), PixelAt(src, 1, 1));
  EXPECT_EQ(PixelAt(b, 1, 0), 0u);
  EXPECT_EQ(PixelAt(b, 2, 1), 0u);
}

TEST(Canvas, DrawTransparentSkipsTheKeyColour) {
  Bitmap src(3, 1, kRed);
  testing::SetPixel(src, 1, 0, RGB(1, 2, 3));
  Bitmap b(3, 1, kBlue);
  DrawTransparent(b, 0, 0, src, kRed);
  EXPECT_EQ(PixelAt(b, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(b, 1, 0), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(b, 2, 0), kBlue);
}

// Nearest pixel at the destination pixel's centre: source column of destination column i of n
// over m source columns is floor((i + 0.5) * m / n).
TEST(Canvas, StretchChoosesNearestPixelAtCentres) {
  const Bitmap src = Numbered(4, 1);
  Bitmap up(10, 1);
  StretchDraw(up, up.Bounds(), src);
  const int enlarged[10] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 3};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(GetRValue(PixelAt(up, x, 0)), enlarged[x]) << x;
  const Bitmap wide = Numbered(10, 3);
  Bitmap down(4, 1);
  StretchDraw(down, down.Bounds(), wide);
  const int shrunk[4] = {1, 3, 6, 8};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetRValue(PixelAt(down, x, 0)), shrunk[x]) << x;
  EXPECT_EQ(GetGValue(PixelAt(down, 0, 0)), 1);  // the middle of three rows
}

TEST(Canvas, NegativeExtentsMirrorOverTheSwappedRectangle) {
  const Bitmap src = Numbered(4, 2);
  Bitmap b(6, 2, 0);
  // Extent -4 from x = 5 covers [1, 5), mirrored.
  StretchBlt(b, 5, 0, -4, 2, src, 0, 0, 4, 2);
  EXPECT_EQ(PixelAt(b, 0, 0), 0u);
  for (int x = 1; x < 5; ++x) EXPECT_EQ(PixelAt(b, x, 1), PixelAt(src, 4 - x, 1)) << x;
  EXPECT_EQ(PixelAt(b, 5, 0), 0u);
  // A negative source extent mirrors as well; both negative do not.
  Bitmap c(4, 2, 0), d(4, 2, 0);
  StretchBlt(c, 0, 0, 4, 2, src, 4, 0, -4, 2);
  StretchBlt(d, 4, 2, -4, -2, src, 4, 2, -4, -2);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(PixelAt(c, x, 0), PixelAt(src, 3 - x, 0));
    EXPECT_EQ(PixelAt(d, x, 1), PixelAt(src, x, 1));
  }
  Bitmap e(4, 2, 0);
  StretchBlt(e, 0, 2, 4, -2, src, 0, 0, 4, 2);  // top-bottom
  EXPECT_EQ(PixelAt(e, 2, 0), PixelAt(src, 2, 1));
  EXPECT_EQ(PixelAt(e, 2, 1), PixelAt(src, 2, 0));
}

// The unroll strip of an 800-pixel picture at 10 %: Dest (80, 0, 120, H) flipped left-right is
// drawn from x = 121 with extent -42, reading Source (120, 0, 160, H).
TEST(Canvas, MirroredUnrollStrip) {
  const int32_t W = 800, H = 4;
  Bitmap picture(W, H);
  for (int32_t x = 0; x < W; ++x) FillRect(picture, {x, 0, x + 1, H}, RGB(uint8_t(x), uint8_t(x >> 8), 0));
  Bitmap frame(W, H, kBlue);
  StretchBlt(frame, 121, 0, -42, H, picture, 120, 0, 40, H);
  auto column = [&](int32_t x) { return int(GetRValue(PixelAt(frame, x, 2))) | int(GetGValue(PixelAt(frame, x, 2))) << 8; };
  EXPECT_EQ(PixelAt(frame, 78, 0), kBlue);
  EXPECT_EQ(column(79), 159);   // the far end of the source next to the roll's outer edge
  EXPECT_EQ(column(80), 158);
  EXPECT_EQ(column(119), 121);
  EXPECT_EQ(column(120), 120);  // the unrolled edge of the source
  EXPECT_EQ(PixelAt(frame, 121, 0), kBlue);
  for (int32_t x = 80; x < 121; ++x) EXPECT_LE(column(x), column(x - 1)) << x;
}

TEST(Canvas, CopyOntoItselfReadsTheUnchangedSource) {
  // Shifting right by one pixel, down by one row, and a squeeze onto itself.
  Bitmap b = Numbered(6, 5);
  const Bitmap original = b;
  CopyRect(b, {1, 1, 6, 5}, b, {0, 0, 5, 4});
  for (int32_t y = 1; y < 5; ++y)
    for (int32_t x = 1; x < 6; ++x) EXPECT_EQ(PixelAt(b, x, y), PixelAt(original, x - 1, y - 1));
  EXPECT_EQ(PixelAt(b, 0, 0), PixelAt(original, 0, 0));
  Bitmap c = Numbered(8, 2);
  CopyRect(c, {0, 0, 4, 2}, c, {0, 0, 8, 2});  // squeeze the whole width into the left half
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(c, x, 0), PixelAt(Numbered(8, 2), 2 * x + 1, 0)) << x;
  Bitmap d = Numbered(6, 3);
  Draw(d, -2, 0, d);
  EXPECT_EQ(PixelAt(d, 0, 0), PixelAt(original, 2, 0));
  EXPECT_EQ(PixelAt(d, 3, 2), PixelAt(original, 5, 2));
}

TEST(Canvas, UnscaledMovesOntoItselfInEveryDirection) {
  // Moves up, sideways or down by up to 3 pixels, partly outside the bitmap, against a copy made
  // from the untouched original.
  const Bitmap original = Numbered(9, 7);
  for (int32_t dy = -3; dy <= 3; ++dy)
    for (int32_t dx = -3; dx <= 3; ++dx) {
      Bitmap b = original, expected = original;
      CopyRect(b, {dx + 1, dy, dx + 9, dy + 6}, b, {1, 0, 9, 6});
      CopyRect(expected, {dx + 1, dy, dx + 9, dy + 6}, original, {1, 0, 9, 6});
      for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(b, x, y), PixelAt(expected, x, y)) << dx << "," << dy;
    }
}

TEST(Canvas, StretchHonoursClipAndSkipsSourceOutsideItsBitmap) {
  const Bitmap src = Numbered(4, 4);
  Bitmap b(8, 8, kBlue);
  ClipScope clip(b, Region::FromRects(std::vector<Rect>{{0, 0, 8, 2}, {0, 4, 2, 6}}));
  StretchDraw(b, b.Bounds(), src);
  EXPECT_EQ(PixelAt(b, 7, 1), PixelAt(src, 3, 0));
  EXPECT_EQ(PixelAt(b, 1, 5), PixelAt(src, 0, 2));
  EXPECT_EQ(PixelAt(b, 2, 5), kBlue);
  EXPECT_EQ(PixelAt(b, 0, 3), kBlue);
  Bitmap c(4, 1, kBlue);
  CopyRect(c, {0, 0, 4, 1}, src, {-2, 0, 2, 1});  // half of the source lies left of the bitmap
  EXPECT_EQ(ColourMask(c, kBlue), "##..\n");
  EXPECT_EQ(PixelAt(c, 2, 0), PixelAt(src, 0, 0));
}

TEST(Canvas, ZeroExtentsAndEmptyBitmapsDrawNothing) {
  const Bitmap src = Numbered(3, 3);
  Bitmap b(3, 3, kBlue);
  StretchBlt(b, 0, 0, 0, 3, src, 0, 0, 3, 3);
  StretchBlt(b, 0, 0, 3, 3, src, 0, 0, 3, 0);
  Draw(b, 0, 0, Bitmap());
  EXPECT_EQ(ColourMask(b, kBlue), "###\n###\n###\n");
  Bitmap empty;
  FillRect(empty, {0, 0, 5, 5}, kRed);
  Draw(empty, 0, 0, src);
}

TEST(Canvas, FillPatternTilesFromCanvasOrigin) {
  Bitmap pattern(2, 2, kBlue);
  testing::SetPixel(pattern, 0, 0, kRed);
  Bitmap b(5, 4, 0);
  FillPattern(b, {1, 1, 5, 4}, pattern);
  EXPECT_EQ(ColourMask(b, kRed), ".....\n.....\n..#.#\n.....\n");
  EXPECT_EQ(ColourMask(b, 0), "#####\n#....\n#....\n#....\n");
}

}  // namespace
}  // namespace tarnix

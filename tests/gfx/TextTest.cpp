#include "toolkit/gfx/Text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {
namespace {
using testing::PixelAt;

const TColor kBack = RGB(10, 20, 30), kInk = RGB(250, 250, 0);

// Bounding box of the pixels that differ from kBack.
Rect Inked(const Bitmap& b) {
  Rect r{b.Width(), b.Height(), 0, 0};
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (PixelAt(b, x, y) != kBack) r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
  return r;
}

TEST(Text, ExtentGrowsWithTextSizeAndWeight) {
  Font font;
  font.Name = "DejaVu Sans";
  const TextSize one = TextExtent(font, "M"), three = TextExtent(font, "MMM");
  EXPECT_GT(one.cx, 4);
  EXPECT_EQ(three.cy, one.cy);
  EXPECT_GE(three.cx, 3 * one.cx - 2);
  EXPECT_GE(one.cy, 12);  // 9 points at 96 dpi is 12 pixels to the em
  EXPECT_LE(one.cy, 18);
  font.Size = 18;
  EXPECT_GT(TextExtent(font, "MMM").cy, three.cy * 3 / 2);
  font.Size = 9;
  font.Bold = true;
  EXPECT_GT(TextExtent(font, "MMMMMMMMMM").cx, TextExtent(Font{"DejaVu Sans"}, "MMMMMMMMMM").cx);
  EXPECT_EQ(TextExtent(font, "").cx, 0);
}

TEST(Text, MissingFamilyGetsTheSubstitute) {
  const Font font;  // "MS Sans Serif" is not installed here
  const TextSize size = TextExtent(font, "Caption");
  EXPECT_GT(size.cx, 20);
  EXPECT_GT(size.cy, 8);
}

TEST(Text, DrawsInsideItsExtentWithTransparentBackground) {
  Font font{"DejaVu Sans", 14, kInk};
  const std::string text = "Hello, Wörld";
  const TextSize size = TextExtent(font, text);
  Bitmap b(size.cx + 40, size.cy + 40, kBack);
  TextOut(b, 20, 20, text, font);
  const Rect ink = Inked(b);
  EXPECT_GE(ink.Left, 20);
  EXPECT_GE(ink.Top, 20);
  EXPECT_LE(ink.Right, 20 + size.cx + 1);
  EXPECT_LE(ink.Bottom, 20 + size.cy);
  EXPECT_GT(RectWidth(ink), size.cx * 3 / 4);
  bool solid = false;
  for (int32_t y = ink.Top; y < ink.Bottom; ++y)
    for (int32_t x = ink.Left; x < ink.Right; ++x) solid = solid || PixelAt(b, x, y) == kInk;
  EXPECT_TRUE(solid);
  EXPECT_EQ(PixelAt(b, 20, 20), kBack);  // between glyphs the background stays
  if (const char* dir = std::getenv("TARNIX_TEXT_PNG")) SavePng(b, dir);
}

TEST(Text, UnderlineStrikeOutAndClip) {
  Font font{"DejaVu Sans", 12, kInk};
  const TextSize size = TextExtent(font, "ab");
  Bitmap plain(size.cx + 10, size.cy + 10, kBack), lined(size.cx + 10, size.cy + 10, kBack);
  TextOut(plain, 5, 5, "ab", font);
  font.Underline = font.StrikeOut = true;
  TextOut(lined, 5, 5, "ab", font);
  // Both lines run the whole advance width: rows fully inked from 5 to 5 + cx.
  int fullRows = 0;
  for (int32_t y = 0; y < lined.Height(); ++y) {
    bool full = true;
    for (int32_t x = 5; x < 5 + size.cx; ++x) full = full && PixelAt(lined, x, y) == kInk;
    fullRows += full;
  }
  EXPECT_GE(fullRows, 2);
  EXPECT_GT(Inked(lined).Bottom, Inked(plain).Bottom - 1);
  Bitmap clipped(size.cx + 10, size.cy + 10, kBack);
  ClipScope clip(clipped, Region::FromRect({0, 0, 5 + size.cx / 2, clipped.Height()}));
  TextOut(clipped, 5, 5, "ab", font);
  EXPECT_LE(Inked(clipped).Right, 5 + size.cx / 2);
  EXPECT_GT(RectWidth(Inked(clipped)), 0);
}

TEST(Text, ItalicSlantsTheGlyphs) {
  Font font{"DejaVu Sans", 20, kInk};
  Bitmap upright(60, 40, kBack), italic(60, 40, kBack);
  TextOut(upright, 5, 5, "l", font);
  font.Italic = true;
  TextOut(italic, 5, 5, "l", font);
  EXPECT_GT(RectWidth(Inked(italic)), RectWidth(Inked(upright)));
}

// Bitmaps of the same size differ somewhere.
bool Differ(const Bitmap& a, const Bitmap& b) {
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return true;
  return false;
}

// Characters the chosen font lacks come from another installed font: two Chinese characters in a
// Latin family draw as two different glyphs, not as the same empty box.
TEST(Text, CharactersTheFontLacksComeFromAnotherFont) {
  const Font font{"DejaVu Sans", 20, kInk};
  Bitmap sea(60, 50, kBack), mountain(60, 50, kBack);
  TextOut(sea, 5, 5, "\xE6\xB5\xB7", font);       // U+6D77
  TextOut(mountain, 5, 5, "\xE5\xB1\xB1", font);  // U+5C71
  ASSERT_FALSE(IsRectEmpty(Inked(sea)));
  EXPECT_TRUE(Differ(sea, mountain));
  // A Japanese kana too, and as wide as a square character should be.
  const TextSize kana = TextExtent(font, "\xE3\x81\x82");  // U+3042
  EXPECT_GE(kana.cx, 20 * 96 / 72 - 4);
}

// Arabic is shaped: lam followed by alef becomes one ligature, narrower than the two letters
// drawn apart.
TEST(Text, ComplexScriptsAreShaped) {
  const Font font{"DejaVu Sans", 20, kInk};
  const std::string lam = "\xD9\x84", alef = "\xD8\xA7";
  EXPECT_LT(TextExtent(font, lam + alef).cx, TextExtent(font, lam).cx + TextExtent(font, alef).cx);
}

// The outline is a dark edge around light letters, and a light one around dark letters; the
// letters themselves keep their colour.
TEST(Text, OutlineEdgesTheLettersWithAContrastingColour) {
  const TColor grey = RGB(128, 128, 128);
  for (const TColor ink : {RGB(255, 255, 255), RGB(0, 0, 40)}) {
    Font font{"DejaVu Sans", 14, ink};
    Bitmap plain(120, 40, grey), edged(120, 40, grey);
    TextOut(plain, 10, 10, "Sea", font);
    font.Outline = true;
    TextOut(edged, 10, 10, "Sea", font);
    const TColor edge = ink == RGB(255, 255, 255) ? RGB(0, 0, 0) : RGB(255, 255, 255);
    int edges = 0, inks = 0, plainInks = 0;
    for (int32_t y = 0; y < edged.Height(); ++y)
      for (int32_t x = 0; x < edged.Width(); ++x) {
        edges += PixelAt(plain, x, y) == grey && PixelAt(edged, x, y) == edge;
        inks += PixelAt(edged, x, y) == ink;
        plainInks += PixelAt(plain, x, y) == ink;
      }
    EXPECT_GT(edges, 10);
    EXPECT_NEAR(inks, plainInks, plainInks / 10);  // covered pixels keep the letters' colour
    EXPECT_EQ(PixelAt(edged, 2, 2), grey);  // far from the letters nothing changes
    if (const char* dir = std::getenv("TARNIX_TEXT_PNG")) SavePng(edged, std::string(dir) + "-outline.png");
  }
}

// Points are pixels at the screen's resolution: twice the dots per inch, twice the size.
TEST(Text, SizesFollowTheScreensResolution) {
  const Font font{"DejaVu Sans", 12, kInk};
  ASSERT_EQ(TextResolution(), 96);
  const TextSize at96 = TextExtent(font, "Harbour");
  SetTextResolution(192);
  const TextSize at192 = TextExtent(font, "Harbour");
  SetTextResolution(96);
  EXPECT_NEAR(at192.cx, 2 * at96.cx, 4);
  EXPECT_NEAR(at192.cy, 2 * at96.cy, 3);
  EXPECT_EQ(TextExtent(font, "Harbour").cx, at96.cx);
}

// A caption written by a Windows program (Windows-1252) shows the same letters as its UTF-8 form.
TEST(Text, TextThatIsNotUtf8IsShownAsWindows1252) {
  const Font font{"DejaVu Sans", 20, kInk};
  Bitmap utf8(120, 40, kBack), ansi(120, 40, kBack);
  TextOut(utf8, 5, 5, "Caf\xC3\xA9 \xE2\x82\xAC", font);
  TextOut(ansi, 5, 5, "Caf\xE9 \x80", font);
  EXPECT_EQ(TextExtent(font, "Caf\xE9 \x80").cx, TextExtent(font, "Caf\xC3\xA9 \xE2\x82\xAC").cx);
  for (int32_t y = 0; y < utf8.Height(); ++y)
    ASSERT_EQ(std::memcmp(utf8.Row(y), ansi.Row(y), size_t(utf8.Width()) * 3), 0) << "row " << y;
}

}  // namespace
}  // namespace tarnix

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// A font as the caption settings describe it. A family that is not installed gets the
// system's substitute; characters it lacks come from other installed fonts. Sizes are points at
// the screen's resolution (TextResolution).
struct Font {
  std::string Name = "MS Sans Serif";
  int32_t Size = 9;
  TColor Color = 0;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  // A thin dark edge around the letters (a light one around dark letters), so that the text
  // stands out on any picture: one pixel wide, two for large text.
  bool Outline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

struct TextSize {
  int32_t cx = 0, cy = 0;
};

// Dots per inch at which point sizes become pixels: the screen's, as its display backend found
// it; 96 until one says otherwise (and always on the headless display).
int32_t TextResolution();
void SetTextResolution(int32_t dpi);

// Width and height of a UTF-8 text in the font (height is the font's line height).
TextSize TextExtent(const Font& font, std::string_view text);

// Writes the text with its top-left corner at (x, y), with a transparent background. Complex
// scripts are shaped; the outline, when asked for, may reach two pixels beyond the extent.
void TextOut(Bitmap& dst, int32_t x, int32_t y, std::string_view text, const Font& font);

}  // namespace tarnix

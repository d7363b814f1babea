#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// A font as the caption settings describe it. A family that is not installed gets the
// system's substitute. Sizes are points at 96 dots per inch.
struct Font {
  std::string Name = "MS Sans Serif";
  int32_t Size = 9;
  TColor Color = 0;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  friend bool operator==(const Font&, const Font&) = default;
};

struct TextSize {
  int32_t cx = 0, cy = 0;
};

// Width and height of a UTF-8 text in the font (height is the font's line height).
TextSize TextExtent(const Font& font, std::string_view text);

// Writes the text with its top-left corner at (x, y), with a transparent background.
void TextOut(Bitmap& dst, int32_t x, int32_t y, std::string_view text, const Font& font);

}  // namespace tarnix

#pragma once
#include <cstring>
#include <string>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"

namespace tarnix::testing {

inline TColor PixelAt(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Row(y) + size_t(x) * 3;
  return RGB(p[2], p[1], p[0]);
}

inline void SetPixel(Bitmap& b, int32_t x, int32_t y, TColor c) {
  uint8_t* p = b.Row(y) + size_t(x) * 3;
  p[0] = GetBValue(c);
  p[1] = GetGValue(c);
  p[2] = GetRValue(c);
}

// The same size and the same pixels (row padding aside).
inline bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
  return true;
}

// A bitmap whose every pixel is distinct: red = x, green = y, blue = a tag.
inline Bitmap Numbered(int32_t w, int32_t h, uint8_t tag = 7) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) SetPixel(b, x, y, RGB(uint8_t(x), uint8_t(y), tag));
  return b;
}

// The region's pixels inside `area`, one text line per row: '#' inside, '.' outside.
inline std::string Mask(const Region& r, const Rect& area) {
  std::string out;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    for (int32_t x = area.Left; x < area.Right; ++x) out += r.Contains(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace tarnix::testing

/*
 * Small value types for points, rectangles and colours, with inline helpers that return new values
 * and leave their arguments alone.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace tarnix {

struct Point {
  int32_t X = 0, Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive.
struct Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline int32_t RectWidth(const Rect& r) { return r.Right - r.Left; }
inline int32_t RectHeight(const Rect& r) { return r.Bottom - r.Top; }
// Inverted edges count as empty too, such as Left 5 with Right 3.
inline bool IsRectEmpty(const Rect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
inline Rect OffsetRect(Rect r, int32_t dx, int32_t dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
// {0, 0, 12, 12} and {10, 10, 20, 20} give {10, 10, 12, 12}. Disjoint inputs would give inverted
// edges, so the result becomes the zero rectangle and compares equal to Rect{}.
inline Rect IntersectRect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  return IsRectEmpty(r) ? Rect{} : r;
}

// Colours use the 0x00BBGGRR layout: red in the low byte.
using TColor = uint32_t;
inline uint8_t GetRValue(TColor c) { return uint8_t(c); }
inline uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
inline uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }
// RGB(1, 2, 3) is 0x00030201; each part is widened before its shift.
inline TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r) | TColor(g) << 8 | TColor(b) << 16; }

}  // namespace tarnix

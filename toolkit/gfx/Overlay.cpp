/*
 * Keeps one drawing as a pair of bitmaps, over black and over white, and blends it onto a
 * destination from the difference between them.
 */
#include "toolkit/gfx/Overlay.h"

#include <algorithm>

#include "toolkit/gfx/Canvas.h"

namespace tarnix {

void Overlay::Begin(const Rect& box) {
  box_ = box;
  // An inverted box gives empty bitmaps, not negative sizes.
  const int32_t w = std::max(0, RectWidth(box)), h = std::max(0, RectHeight(box));
  black_.SetSize(w, h, RGB(0, 0, 0));
  white_.SetSize(w, h, RGB(255, 255, 255));
  FillRect(black_, black_.Bounds(), RGB(0, 0, 0));
  FillRect(white_, white_.Bounds(), RGB(255, 255, 255));
}

void Overlay::DrawOver(Bitmap& dst) const {
  const Rect area = IntersectRect(box_, dst.Bounds());
  if (IsRectEmpty(area)) return;
  const size_t bytes = size_t(RectWidth(area)) * 3;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    // Clipping may start the area inside the box, so its left edge is shifted to box coordinates.
    const size_t from = size_t(area.Left - box_.Left) * 3;
    const uint8_t* b = black_.Row(y - box_.Top) + from;
    const uint8_t* w = white_.Row(y - box_.Top) + from;
    uint8_t* d = dst.Row(y) + size_t(area.Left) * 3;
    for (size_t k = 0; k < bytes; ++k) {
      // Untouched pixels (0 over black, 255 over white) keep the background exactly.
      const int32_t through = std::max(0, int32_t(w[k]) - int32_t(b[k]));
      // Adding 127 rounds to nearest: b 50, w 177, d 200 give 50 + 25527 / 255 = 150.
      d[k] = uint8_t(std::min(255, b[k] + (d[k] * through + 127) / 255));
    }
  }
}

}  // namespace tarnix

#pragma once
#include <algorithm>
#include <cstdint>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/RegionImpl.h"

namespace tarnix {

// Calls fn(y, x0, x1) for every row span of `area` that lies inside the bitmap and inside the
// clip region selected into it, row by row from the top (x1 exclusive, x0 < x1). The region's
// boxes of one band share their rows, so each band is walked once and its boxes are applied to
// every row of the band in left-to-right order: the memory is visited in storage order.
template <class Fn>
void ForEachClippedSpan(const Bitmap& dst, Rect area, Fn&& fn) {
  area = IntersectRect(area, dst.Bounds());
  if (IsRectEmpty(area)) return;
  const Region* clip = dst.Clip();
  if (!clip) {
    for (int32_t y = area.Top; y < area.Bottom; ++y) fn(y, area.Left, area.Right);
    return;
  }
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&clip->impl().r, &n);
  const pixman_box32_t* end = boxes + n;
  // Bands are sorted by their top: skip those that end above the area.
  const pixman_box32_t* band =
      std::lower_bound(boxes, end, area.Top, [](const pixman_box32_t& b, int32_t top) { return b.y2 <= top; });
  while (band != end && band->y1 < area.Bottom) {
    const pixman_box32_t* bandEnd = band;
    while (bandEnd != end && bandEnd->y1 == band->y1) ++bandEnd;
    // Boxes of the band that meet the area horizontally.
    const pixman_box32_t* first = band;
    while (first != bandEnd && first->x2 <= area.Left) ++first;
    const pixman_box32_t* last = first;
    while (last != bandEnd && last->x1 < area.Right) ++last;
    const int32_t y0 = std::max(band->y1, area.Top), y1 = std::min(band->y2, area.Bottom);
    if (first != last) {
      for (int32_t y = y0; y < y1; ++y)
        for (const pixman_box32_t* b = first; b != last; ++b) fn(y, std::max(b->x1, area.Left), std::min(b->x2, area.Right));
    }
    band = bandEnd;
  }
}

}  // namespace tarnix

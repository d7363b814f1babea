#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/gfx/BandBuilder.h"
#include "toolkit/gfx/Region.h"
#include "toolkit/gfx/RegionImpl.h"

namespace tarnix {

namespace {
int32_t FloorDiv(int32_t a, int32_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
}  // namespace

Region Region::Tiled(const Region& shape, int32_t x0, int32_t dx, int32_t nx, int32_t y0, int32_t dy, int32_t ny,
                     const Rect& within) {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&shape.impl().r, &n);
  if (n == 0 || nx <= 0 || ny <= 0) return Region();
  const pixman_box32_t& extents = *pixman_region32_extents(&shape.impl().r);
  const int32_t top = extents.y1, bottom = extents.y2;
  // Copies side by side keep their boxes in order along a row when they do not overlap.
  const bool apart = extents.x2 - extents.x1 <= dx;
  // The working lists are kept per thread: a region built at every frame allocates them once.
  struct Band {
    const pixman_box32_t *first, *last;
  };
  thread_local std::vector<Band> bands;
  thread_local std::vector<int32_t> rowBand, edges;  // the band of each of the shape's rows, or -1
  thread_local std::vector<std::pair<int32_t, int32_t>> spans, merged;
  bands.clear();
  rowBand.assign(size_t(bottom - top), -1);
  edges.clear();
  for (const pixman_box32_t* b = boxes; b != boxes + n;) {
    const pixman_box32_t* e = b;
    while (e != boxes + n && e->y1 == b->y1) ++e;
    std::fill(rowBand.begin() + (b->y1 - top), rowBand.begin() + (b->y2 - top), int32_t(bands.size()));
    bands.push_back({b, e});
    // Between two consecutive edges every copy stays within one band of the shape, or outside it.
    for (int32_t j = 0; j < ny; ++j) {
      edges.push_back(b->y1 + y0 + j * dy);
      edges.push_back(b->y2 + y0 + j * dy);
    }
    b = e;
  }
  // Rows outside `within` are left out whole.
  edges.push_back(within.Top);
  edges.push_back(within.Bottom);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  BandBuilder out;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t y = edges[e];
    if (y < within.Top || y >= within.Bottom) continue;
    // The copies whose rows reach y: top <= y - y0 - j * dy < bottom.
    const int32_t jFirst = std::max(FloorDiv(y - y0 - bottom, dy) + 1, 0);
    const int32_t jLast = std::min(FloorDiv(y - y0 - top, dy), ny - 1);
    spans.clear();
    bool ordered = true;
    for (int32_t j = jFirst; j <= jLast; ++j) {
      const int32_t band = rowBand[size_t(y - y0 - j * dy - top)];
      if (band < 0) continue;
      const Band& b = bands[size_t(band)];
      const size_t before = spans.size();
      for (int32_t i = 0; i < nx; ++i)
        for (const pixman_box32_t* box = b.first; box != b.last; ++box)
          spans.emplace_back(box->x1 + x0 + i * dx, box->x2 + x0 + i * dx);
      if (!apart && b.last - b.first > 1) ordered = false;
      // Each copy row's spans are in order: merging keeps the whole row so.
      if (ordered && before > 0) {
        merged.resize(spans.size());
        std::merge(spans.begin(), spans.begin() + long(before), spans.begin() + long(before), spans.end(),
                   merged.begin());
        spans.swap(merged);
      }
    }
    if (spans.empty()) continue;
    if (!ordered) std::sort(spans.begin(), spans.end());
    out.BeginRows(y, edges[e + 1]);
    for (const auto& [a, b] : spans) out.AddSpan(std::max(a, within.Left), std::min(b, within.Right));
  }
  return out.Finish();
}

}  // namespace tarnix

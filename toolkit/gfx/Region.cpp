#include "toolkit/gfx/Region.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "toolkit/gfx/BandBuilder.h"
#include "toolkit/gfx/RegionImpl.h"

namespace tarnix {

namespace {
void Check(pixman_bool_t ok) {
  if (!ok) throw std::bad_alloc();
}

// Orders the rectangles by top edge and lists every top and bottom edge once, in increasing order.
// A frame's shapes span few rows for their number of rectangles: then one counting pass over those
// rows replaces the two comparison sorts, which cost as much as the sweep itself.
void SortByTop(std::vector<Rect>& byTop, std::vector<int32_t>& edges) {
  int64_t top = byTop[0].Top, bottom = byTop[0].Bottom;
  for (const Rect& r : byTop) {
    top = std::min<int64_t>(top, r.Top);
    bottom = std::max<int64_t>(bottom, r.Bottom);
  }
  const int64_t rows = bottom - top;
  if (rows > 8 * int64_t(byTop.size()) + 4096) {
    for (const Rect& r : byTop) {
      edges.push_back(r.Top);
      edges.push_back(r.Bottom);
    }
    std::sort(byTop.begin(), byTop.end(), [](const Rect& a, const Rect& b) { return a.Top < b.Top; });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return;
  }
  thread_local std::vector<uint32_t> start;  // per row: where the rectangles with that top go
  thread_local std::vector<uint8_t> isEdge;
  thread_local std::vector<Rect> sorted;
  start.assign(size_t(rows) + 1, 0);
  isEdge.assign(size_t(rows) + 1, 0);
  for (const Rect& r : byTop) {
    ++start[size_t(r.Top - top)];
    isEdge[size_t(r.Top - top)] = isEdge[size_t(r.Bottom - top)] = 1;
  }
  uint32_t sum = 0;
  for (uint32_t& n : start) sum += std::exchange(n, sum);
  sorted.resize(byTop.size());
  for (const Rect& r : byTop) sorted[start[size_t(r.Top - top)]++] = r;
  byTop.swap(sorted);
  for (size_t row = 0; row < isEdge.size(); ++row)
    if (isEdge[row]) edges.push_back(int32_t(top + int64_t(row)));
}
}  // namespace

Region::Region() : impl_(std::make_unique<Impl>()) {}
Region::Region(const Region& other) : impl_(std::make_unique<Impl>()) {
  Check(pixman_region32_copy(&impl_->r, &other.impl_->r));
}
Region& Region::operator=(const Region& other) {
  if (this != &other) Check(pixman_region32_copy(&impl_->r, &other.impl_->r));
  return *this;
}
// A moved-from region stays usable: it is left empty.
Region::Region(Region&& other) noexcept : impl_(std::make_unique<Impl>()) { std::swap(impl_->r, other.impl_->r); }
Region& Region::operator=(Region&& other) noexcept {
  std::swap(impl_->r, other.impl_->r);
  return *this;
}
Region::~Region() = default;

Region Region::FromRect(const Rect& r) {
  Region result;
  if (!IsRectEmpty(r)) pixman_region32_init_rect(&result.impl_->r, r.Left, r.Top, uint32_t(RectWidth(r)), uint32_t(RectHeight(r)));
  return result;
}

// A sweep from the top: between two consecutive rectangle edges the rows share the union of the
// rectangles that cover them, which is computed once for those rows. The result is already in
// banded form, which costs pixman far less than sorting an arbitrary list into bands.
Region Region::FromRects(std::span<const Rect> rects) {
  // The working lists are kept per thread: a region built at every frame allocates them once.
  thread_local std::vector<Rect> byTop;
  thread_local std::vector<int32_t> edges;
  thread_local std::vector<const Rect*> active;  // covering the current rows, ordered by left edge
  byTop.clear();
  edges.clear();
  active.clear();
  for (const Rect& r : rects)
    if (!IsRectEmpty(r)) byTop.push_back(r);
  if (byTop.empty()) return Region();
  SortByTop(byTop, edges);
  BandBuilder bands;
  size_t next = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t y0 = edges[e], y1 = edges[e + 1];
    std::erase_if(active, [y0](const Rect* r) { return r->Bottom <= y0; });
    for (; next < byTop.size() && byTop[next].Top == y0; ++next) {
      const Rect* r = &byTop[next];
      active.insert(std::upper_bound(active.begin(), active.end(), r, [](const Rect* a, const Rect* b) { return a->Left < b->Left; }), r);
    }
    if (active.empty()) continue;
    bands.BeginRows(y0, y1);
    int32_t left = active[0]->Left, right = active[0]->Right;
    for (const Rect* r : active) {
      if (r->Left > right) {
        bands.AddSpan(left, right);
        left = r->Left;
      }
      right = std::max(right, r->Right);
    }
    bands.AddSpan(left, right);
  }
  return bands.Finish();
}

Region RegionFromBoxes(const pixman_box32_t* boxes, int count) {
  Region result;
  auto& r = result.impl().r;
  if (count == 1) {
    pixman_region32_fini(&r);
    pixman_region32_init_with_extents(&r, const_cast<pixman_box32_t*>(boxes));
  } else if (count > 1) {
    // The boxes are banded already, as pixman keeps a region's own: they become its data as they
    // are, without the sorting pass that pixman_region32_init_rects makes over them.
    auto* data = static_cast<pixman_region32_data_t*>(
        std::malloc(sizeof(pixman_region32_data_t) + size_t(count) * sizeof(pixman_box32_t)));
    if (!data) throw std::bad_alloc();
    data->size = count;
    data->numRects = count;
    std::memcpy(data + 1, boxes, size_t(count) * sizeof(pixman_box32_t));
    pixman_box32_t extents{boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[count - 1].y2};
    for (int i = 1; i < count; ++i) {
      extents.x1 = std::min(extents.x1, boxes[i].x1);
      extents.x2 = std::max(extents.x2, boxes[i].x2);
    }
    pixman_region32_fini(&r);
    r.extents = extents;
    r.data = data;  // pixman frees it with free()
  }
  return result;
}

Region Region::Combine(const Region& a, const Region& b, CombineMode mode) {
  Region result;
  pixman_region32_t* out = &result.impl_->r;
  const pixman_region32_t* pa = &a.impl_->r;
  const pixman_region32_t* pb = &b.impl_->r;
  switch (mode) {
    case CombineMode::And: Check(pixman_region32_intersect(out, pa, pb)); break;
    case CombineMode::Or: Check(pixman_region32_union(out, pa, pb)); break;
    case CombineMode::Diff: Check(pixman_region32_subtract(out, pa, pb)); break;
    case CombineMode::Xor: {
      // pixman has no exclusive-or: (a - b) united with (b - a).
      Region other;
      Check(pixman_region32_subtract(out, pa, pb));
      Check(pixman_region32_subtract(&other.impl_->r, pb, pa));
      Check(pixman_region32_union(out, out, &other.impl_->r));
      break;
    }
  }
  return result;
}

void Region::Offset(int32_t dx, int32_t dy) { pixman_region32_translate(&impl_->r, dx, dy); }

bool Region::IsEmpty() const { return !pixman_region32_not_empty(&impl_->r); }

Rect Region::Bounds() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* e = pixman_region32_extents(&impl_->r);
  return {e->x1, e->y1, e->x2, e->y2};
}

bool Region::Contains(int32_t x, int32_t y) const {
  return pixman_region32_contains_point(&impl_->r, x, y, nullptr);
}

int64_t Region::Area() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&impl_->r, &n);
  int64_t area = 0;
  for (int i = 0; i < n; ++i) area += int64_t(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
  return area;
}

std::vector<Rect> Region::Rects() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&impl_->r, &n);
  std::vector<Rect> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

}  // namespace tarnix

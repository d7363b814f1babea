// The random builders draw from the shared generator in a fixed order: the horizontal pass before
// the vertical one, strips and rows from the top or left, and within a piece the first Random
// before the second.
#include "transitions/RegionBuilders.h"

#include <algorithm>
#include <array>
#include <vector>

#include "toolkit/base/MulDiv.h"
#include "toolkit/base/Random.h"
#include "toolkit/gfx/BandBuilder.h"

namespace tarnix {
namespace {

// Collects the rectangles of one region. The list's memory is kept per thread from frame to frame.
class RectList {
 public:
  RectList() : rects_(Spare()) { rects_.clear(); }
  RectList(const RectList&) = delete;
  RectList& operator=(const RectList&) = delete;

  // A rectangle of a pass: [a0, a1) along the bars, [c0, c1) across them. A horizontal pass
  // runs along x, a vertical one along y.
  void Add(bool vertical, int32_t a0, int32_t a1, int32_t c0, int32_t c1) {
    rects_.push_back(vertical ? Rect{c0, a0, c1, a1} : Rect{a0, c0, a1, c1});
  }
  void Add(const Rect& r) { rects_.push_back(r); }
  Region Finish() const { return Region::FromRects(rects_); }

 private:
  static std::vector<Rect>& Spare() {
    thread_local std::vector<Rect> spare;
    return spare;
  }
  std::vector<Rect>& rects_;
};

// One pass of BarsRegion: `length` is the extent along the bars, `across` the one they stack on.
void BarsPass(RectList& out, bool vertical, int32_t length, int32_t across, int32_t size, int32_t kind,
              int32_t clamp) {
  if (kind == 0) return;
  if (size <= length) {
    if (length < clamp + size) size = length;
    for (int32_t i = 0; i < across + 5; i += 10) {
      switch (kind) {
        case 1:
        case 5: out.Add(vertical, length - size, length, i, i + 5); break;
        case 2:
        case 4: out.Add(vertical, 0, size, i, i + 5); break;
        case 3:
          out.Add(vertical, length - size, length, i, i + 5);
          out.Add(vertical, 0, size, i + 5, i + 10);
          break;
      }
    }
  } else {
    for (int32_t i = 5; i < across + 5; i += 10) {
      out.Add(vertical, 0, length, i - 5, i);
      if (kind == 1 || kind == 4) out.Add(vertical, 2 * length - size, length, i, i + 5);
      if (kind == 2 || kind == 5) out.Add(vertical, 0, size - length, i, i + 5);
    }
  }
}

void ShredPass(RectList& out, bool vertical, int32_t length, int32_t across, int32_t size, int32_t kind) {
  if (kind == 0) return;
  const int32_t c = size < length ? length / 7 : 0;
  const int32_t overlap = across % 5;
  // Two fresh draws per piece, in this order.
  auto jitter = [c] {
    const int32_t first = Random(c);
    return first - Random(c);
  };
  for (int32_t i = 0; i < across; i += 5) {
    const int32_t c0 = i, c1 = i + 5 + overlap;
    switch (kind) {
      case 1: out.Add(vertical, length - size + jitter(), length, c0, c1); break;
      case 2: out.Add(vertical, 0, size + jitter(), c0, c1); break;
      case 3: {
        const int32_t first = (length - size + jitter()) / 2;
        out.Add(vertical, first, length / 2, c0, c1);
        const int32_t second = (length + size + jitter()) / 2;
        out.Add(vertical, length / 2, second, c0, c1);
        break;
      }
      case 4: {
        const int32_t first = length - (size + jitter()) / 2;
        out.Add(vertical, first, length, c0, c1);
        const int32_t second = (size + jitter()) / 2;
        out.Add(vertical, 0, second, c0, c1);
        break;
      }
    }
  }
}

void SpecklePass(RectList& out, bool vertical, int32_t length, int32_t across, int32_t size, int32_t kind) {
  if (kind == 0) return;
  const int32_t zone = size < length ? length / 10 : 0;
  const int32_t cell = std::max(zone / 20, 2);
  const int32_t n = zone / cell, near = ((3 * zone) / cell) / 4;
  for (int32_t y = 0; y < across; y += cell / 2) {
    if (kind == 1)
      out.Add(vertical, length - size, length, y, y + cell);
    else
      out.Add(vertical, 0, size, y, y + cell);
    for (int32_t k = n; k >= 1; --k) {
      if ((k <= near ? 1 : 0) < Random(k)) continue;
      if (kind == 1)
        out.Add(vertical, length - size - cell * k, length - size - cell * k + cell, y, y + cell);
      else
        out.Add(vertical, size + cell * (k - 1), size + cell * k, y, y + cell);
    }
  }
}

}  // namespace

Region BarsRegion(int32_t W, int32_t H, int32_t hsize, int32_t vsize, int32_t hkind, int32_t vkind, int32_t clamp) {
  RectList rects;
  BarsPass(rects, false, W, H, hsize, hkind, clamp);
  BarsPass(rects, true, H, W, vsize, vkind, clamp);
  return rects.Finish();
}

Region ShredRegion(int32_t W, int32_t H, int32_t hsize, int32_t vsize, int32_t hkind, int32_t vkind) {
  RectList rects;
  ShredPass(rects, false, W, H, hsize, hkind);
  ShredPass(rects, true, H, W, vsize, vkind);
  return rects.Finish();
}

Region SpeckleRegion(int32_t W, int32_t H, int32_t hsize, int32_t vsize, int32_t hkind, int32_t vkind) {
  RectList rects;
  SpecklePass(rects, false, W, H, hsize, hkind);
  SpecklePass(rects, true, H, W, vsize, vkind);
  return rects.Finish();
}

Region SquaresRegion(int32_t W, int32_t H, int32_t p) {
  const int32_t cell = std::max(p / 10 + std::min(W, H) / 50, 1);
  RectList rects;
  for (int32_t x = 0; x < W; x += cell)
    for (int32_t y = 0; y < H; y += cell)
      if (Random(100) < p) rects.Add({x - cell, y - cell, x + cell, y + cell});
  return rects.Finish();
}

Region TriangleRegion(Point P1, Point P2, Point P3) {
  const std::array<Point, 4> points{P1, P2, P3, P1};
  return Region::Polygon(points, PolyFillMode::Winding);
}

// Every triangle is the first one moved by whole pixels, which moves its pixels unchanged. The
// triangles of a grid row share their rows, so the region is put together row by row from the
// first triangle's spans: its cost follows the rows, not the thousands of rectangles a union of
// the hundred triangles would sort.
Region TriangleGridRegion(int32_t W, int32_t H, int32_t leg) {
  const std::vector<Rect> shape = TriangleRegion({0, 0}, {leg, 0}, {0, MulDiv(leg, H, W)}).Rects();
  if (shape.empty()) return {};
  // The span of each of the shape's rows (a triangle has one per row), from its top row.
  const int32_t top = shape.front().Top, rows = shape.back().Bottom - top;
  std::vector<std::pair<int32_t, int32_t>> spans(size_t(rows), {0, 0});
  for (const Rect& r : shape)
    for (int32_t y = r.Top; y < r.Bottom; ++y) spans[size_t(y - top)] = {r.Left, r.Right};
  std::array<int32_t, 10> xs, ys;
  for (int64_t k = 0; k < 10; ++k) {
    xs[size_t(k)] = int32_t(W * k / 10);
    ys[size_t(k)] = int32_t(H * k / 10);
  }
  BandBuilder bands;
  std::vector<std::pair<int32_t, int32_t>> row;
  for (int32_t y = ys[0] + top; y < ys[9] + top + rows; ++y) {
    row.clear();
    for (const int32_t cellTop : ys) {
      if (y - top < cellTop || y - top >= cellTop + rows) continue;
      const auto [left, right] = spans[size_t(y - top - cellTop)];
      // A grid row's spans come in order; those of overlapping grid rows are merged in.
      const size_t before = row.size();
      for (const int32_t x : xs) row.push_back({x + left, x + right});
      if (before > 0) std::inplace_merge(row.begin(), row.begin() + std::ptrdiff_t(before), row.end());
    }
    if (row.empty()) continue;
    bands.BeginRow(y);
    for (const auto& [x0, x1] : row) bands.AddSpan(x0, x1);
  }
  return bands.Finish();
}

}  // namespace tarnix

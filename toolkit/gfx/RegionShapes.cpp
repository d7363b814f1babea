// Scan conversion of the region shapes. One pixel rule serves every shape: a pixel belongs to
// the shape when its centre (x + 0.5, y + 0.5) lies inside. A centre exactly on a polygon edge
// counts on left and top edges and not on right and bottom ones; a centre exactly on an
// ellipse's curve counts as inside. For an axis-aligned rectangle
// this gives exactly the pixels of the rectangle (right and bottom excluded), as the rectangle
// calls do, and shapes that share an edge neither overlap nor leave a gap.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "toolkit/gfx/BandBuilder.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

// Round rectangle: the corners are quarters of an ellipse of ew x eh (each clamped to the
// rectangle's size). A pixel of a corner belongs to the shape when its centre lies inside the
// corner ellipse or on it, decided in exact integer arithmetic. Each row's inset is computed from
// the nearer of the top and bottom edges and applied at both ends, so the shape is exactly
// symmetric. An ellipse is the round rectangle whose corner ellipse is the whole rectangle.
Region Region::RoundRect(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight) {
  if (IsRectEmpty(r)) return Region();
  const int64_t width = int64_t(r.Right) - r.Left, height = int64_t(r.Bottom) - r.Top;
  const int64_t ew = std::min<int64_t>(std::abs(int64_t(ellipseWidth)), width);
  const int64_t eh = std::min<int64_t>(std::abs(int64_t(ellipseHeight)), height);
  if (ew == 0 || eh == 0) return FromRect(r);
  // In doubled coordinates from the corner, pixel i of row k has its centre at (2i + 1, 2k + 1)
  // and the ellipse's centre is at (ew, eh): inside when X^2 eh^2 + Y^2 ew^2 <= ew^2 eh^2.
  const __int128 ew2 = __int128(ew) * ew, eh2 = __int128(eh) * eh;
  BandBuilder bands;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const int64_t k = std::min<int64_t>(y - int64_t(r.Top), int64_t(r.Bottom) - 1 - y);
    int64_t inset = 0;
    if (2 * k + 1 < eh) {
      const int64_t Y = 2 * k + 1 - eh;
      const __int128 room = ew2 * eh2 - __int128(Y) * Y * ew2;  // X^2 eh^2 may reach this
      auto inside = [&](int64_t i) {
        const int64_t X = 2 * i + 1 - ew;
        return __int128(X) * X * eh2 <= room;
      };
      // Past the corner ellipse's centre the straight edge holds every pixel.
      const int64_t cap = ew / 2;
      const double reach = std::sqrt(double(room)) / double(eh);  // |X| at the ellipse
      inset = std::clamp<int64_t>(int64_t(std::ceil((double(ew) - reach - 1) / 2)), 0, cap);
      while (inset > 0 && inside(inset - 1)) --inset;
      while (inset < cap && !inside(inset)) ++inset;
    }
    bands.BeginRow(y);
    if (2 * inset < width) bands.AddSpan(int32_t(r.Left + inset), int32_t(r.Right - inset));
  }
  return bands.Finish();
}

Region Region::Ellipse(const Rect& r) { return RoundRect(r, RectWidth(r), RectHeight(r)); }

namespace {

// A non-horizontal polygon edge, oriented downwards, crossing the centres of rows [top, bottom).
// Its crossing is kept as the first pixel whose centre is at or right of it: ceil(x - 0.5), with
// x - 0.5 = num / den stepped exactly from row to row.
struct Edge {
  int32_t top, bottom;
  int32_t dir;              // +1 where the polygon runs downwards, -1 upwards
  int64_t q, r, den;        // x - 0.5 = q + r / den, 0 <= r < den
  int64_t stepQ, stepR;     // the change per row, in the same form
  int64_t Pixel() const { return q + (r > 0); }
  void Advance() {
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
};

Edge MakeEdge(Point a, Point b) {
  Edge e;
  e.dir = a.Y < b.Y ? 1 : -1;
  if (a.Y > b.Y) std::swap(a, b);
  e.top = a.Y;
  e.bottom = b.Y;
  const int64_t dy = int64_t(b.Y) - a.Y, dx = int64_t(b.X) - a.X;
  // At row y: x - 0.5 = ((2 a.X - 1) dy + (2 (y - a.Y) + 1) dx) / (2 dy).
  e.den = 2 * dy;
  const __int128 num = __int128(2 * int64_t(a.X) - 1) * dy + __int128(dx);
  e.q = int64_t(num / e.den);
  e.r = int64_t(num % e.den);
  if (e.r < 0) {
    e.r += e.den;
    --e.q;
  }
  // Per row the numerator grows by 2 dx.
  e.stepQ = (2 * dx) / e.den;
  e.stepR = (2 * dx) % e.den;
  if (e.stepR < 0) {
    e.stepR += e.den;
    --e.stepQ;
  }
  return e;
}

}  // namespace

Region Region::Polygon(std::span<const Point> points, PolyFillMode mode) {
  const size_t n = points.size();
  if (n < 3) return Region();
  std::vector<Edge> edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Point a = points[i], b = points[(i + 1) % n];
    if (a.Y != b.Y) edges.push_back(MakeEdge(a, b));
  }
  if (edges.empty()) return Region();
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  int32_t bottom = edges[0].bottom;
  for (const Edge& e : edges) bottom = std::max(bottom, e.bottom);

  struct Crossing {
    int64_t x;
    int32_t dir;
  };
  std::vector<Edge*> active;
  std::vector<Crossing> crossings;
  BandBuilder bands;
  size_t next = 0;
  for (int32_t y = edges[0].top; y < bottom; ++y) {
    while (next < edges.size() && edges[next].top == y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
    if (active.empty()) {
      if (next < edges.size()) y = edges[next].top - 1;  // jump over an empty stretch
      continue;
    }
    crossings.clear();
    for (Edge* e : active) {
      crossings.push_back({e->Pixel(), e->dir});
      e->Advance();
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    bands.BeginRow(y);
    int32_t winding = 0;
    int64_t start = 0;
    for (const Crossing& c : crossings) {
      const bool wasInside = mode == PolyFillMode::Winding ? winding != 0 : (winding & 1) != 0;
      winding += mode == PolyFillMode::Winding ? c.dir : 1;
      const bool inside = mode == PolyFillMode::Winding ? winding != 0 : (winding & 1) != 0;
      if (!wasInside && inside) start = c.x;
      if (wasInside && !inside)
        bands.AddSpan(int32_t(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX)), int32_t(std::clamp<int64_t>(c.x, INT32_MIN, INT32_MAX)));
    }
  }
  return bands.Finish();
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/base/Geometry.h"

namespace tarnix {

enum class CombineMode { And, Or, Xor, Diff };
enum class PolyFillMode { Alternate, Winding };

// An area made of y-x banded rectangles, with the semantics of the Windows region calls.
// Rectangles are left, top, right, bottom with right and bottom exclusive.
class Region {
 public:
  Region();  // empty
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&&) noexcept;
  Region& operator=(Region&&) noexcept;
  ~Region();

  static Region FromRect(const Rect& r);  // an empty or inverted rectangle gives the empty region
  // The union of many rectangles in one operation; empty and inverted rectangles add nothing.
  static Region FromRects(std::span<const Rect> rects);
  // A rectangle with rounded corners; the corners are quarters of an ellipse of that width and height.
  static Region RoundRect(const Rect& r, int32_t ellipseWidth, int32_t ellipseHeight);
  static Region Ellipse(const Rect& r);
  // The polygon through the points, closed back to the first; fewer than three distinct points give nothing.
  static Region Polygon(std::span<const Point> points, PolyFillMode mode = PolyFillMode::Winding);
  static Region Combine(const Region& a, const Region& b, CombineMode mode);
  // The union of nx by ny copies of shape on a grid, moved by (x0 + i * dx, y0 + j * dy) for
  // 0 <= i < nx and 0 <= j < ny, within the rectangle `within`; built band by band, not from the
  // copies' rectangles.
  static Region Tiled(const Region& shape, int32_t x0, int32_t dx, int32_t nx, int32_t y0, int32_t dy, int32_t ny,
                      const Rect& within);

  void Offset(int32_t dx, int32_t dy);
  bool IsEmpty() const;
  Rect Bounds() const;  // (0, 0, 0, 0) when empty
  int64_t Area() const;  // the number of pixels
  bool Contains(int32_t x, int32_t y) const;
  std::vector<Rect> Rects() const;  // banded: sorted by top, then by left

  struct Impl;
  const Impl& impl() const { return *impl_; }
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnix

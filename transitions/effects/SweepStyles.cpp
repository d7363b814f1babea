// Sweep and rotation styles: a pie sector sweeping round the centre like a clock hand, and
// polygons that turn as they grow — a rectangle and a four-pointed star about the centre, and a
// rectangle turning about a point that travels along the diagonal.
#include <cmath>
#include <numbers>

#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/EffectFamilies.h"
#include "transitions/effects/RegionHelpers.h"

namespace tarnix {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// The smallest integer not below the distance from the centre to the corners.
int32_t CornerRadius(int32_t cx, int32_t cy) {
  const int64_t square = int64_t(cx) * cx + int64_t(cy) * cy;
  int64_t r = int64_t(std::sqrt(double(square)));
  while (r * r > square) --r;
  while (r * r < square) ++r;
  return int32_t(r);
}

// From twelve o'clock, p arc points one 3.6-degree step apart, clockwise or anticlockwise.
template <bool Clockwise>
Region Sweep(const Bitmap&, int32_t W, int32_t H, int32_t, int32_t, int32_t p) {
  const int32_t cx = W / 2, cy = H / 2;
  const long double turn = p * kPi / 50;
  const long double end = (Clockwise ? turn : -turn) - kPi / 2;
  return SectorRegion(cx, cy, CornerRadius(cx, cy), -kPi / 2, end, p);
}

enum class Turning { Rectangle, Star, Spiral };

// The shape's corners around the picture's centre, turned by a full turn at p = 100 (the other
// way round when the picture's seed is odd) about the centre, or for the spiral about (X, Y).
template <Turning Shape>
Region Turn(const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t p) {
  const int32_t cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  Point rectangle[] = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
  Point star[] = {{cx - 2 * X, cy}, {cx - hx, cy - hy}, {cx, cy - 2 * Y}, {cx + hx, cy - hy},
                  {cx + 2 * X, cy}, {cx + hx, cy + hy}, {cx, cy + 2 * Y}, {cx - hx, cy + hy}};
  const std::span<Point> corners = Shape == Turning::Star ? std::span<Point>(star) : std::span<Point>(rectangle);
  const Point pivot = Shape == Turning::Spiral ? Point{X, Y} : Point{cx, cy};
  RotatePoints(corners, pivot.X, pivot.Y, TurnAngle(p, PictureSeed(Picture)));
  return Region::Polygon(corners, PolyFillMode::Winding);
}

constexpr EffectRow kRows[] = {RegionRow<Sweep<true>>(144), RegionRow<Sweep<false>>(145),
                               RegionRow<Turn<Turning::Rectangle>>(150), RegionRow<Turn<Turning::Star>>(151),
                               RegionRow<Turn<Turning::Spiral>>(152)};

}  // namespace

std::span<const EffectRow> SweepEffectRows() { return kRows; }

}  // namespace tarnix

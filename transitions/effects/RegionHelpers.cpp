/*
 * Builds winding-filled polygon regions from corner lists or arc points, turns points in place and
 * blends rectangles, keeping no state between calls.
 */
#include "transitions/effects/RegionHelpers.h"

#include <cmath>
#include <vector>

#include "toolkit/base/MulDiv.h"
#include "toolkit/gfx/Blend.h"

namespace tarnix {

namespace {
// Coordinates computed in floating point round to the nearest integer, halves to even.
int32_t Round(long double v) { return int32_t(std::llrint(v)); }
}  // namespace

Region PolygonRegion(std::span<const int32_t> Coordinates) {
  // Two numbers make one corner, so an unpaired last number is dropped: seven numbers give three
  // corners.
  std::vector<Point> points(Coordinates.size() / 2);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {Coordinates[2 * i], Coordinates[2 * i + 1]};
  return Region::Polygon(points, PolyFillMode::Winding);
}

Region SectorRegion(int32_t CX, int32_t CY, int32_t Radius, long double StartAngle, long double EndAngle, int32_t N) {
  // Returning here keeps N = 0 from dividing by zero in the step and a negative N from wrapping
  // the vector size.
  if (N < 1) return Region();
  std::vector<Point> points(size_t(N) + 1);
  points[0] = {CX, CY};
  const long double step = (EndAngle - StartAngle) / N;
  long double a = StartAngle;
  // The angle accumulates by repeated addition, as the arc is walked.
  for (int32_t k = 1; k <= N; ++k, a += step)
    points[size_t(k)] = {CX + Round(Radius * std::cos(a)), CY + Round(Radius * std::sin(a))};
  return Region::Polygon(points, PolyFillMode::Winding);
}

void RotatePoints(std::span<Point> Points, int32_t CX, int32_t CY, long double Angle) {
  const long double s = std::sin(Angle), c = std::cos(Angle);
  for (Point& p : Points) {
    // Both offsets are taken before p is overwritten, since each new coordinate needs both old
    // ones: a quarter turn takes (10, 0) to (0, 10).
    const long double dx = p.X - CX, dy = p.Y - CY;
    p = {CX + Round(dx * c - dy * s), CY + Round(dx * s + dy * c)};
  }
}

void BlendRect(Bitmap& Destination, const Bitmap& Source, int32_t Percent, int32_t X, int32_t Y, int32_t Width,
               int32_t Height) {
  AlphaBlendRect(Destination, Source, MulDiv(256, Percent, 100), {X, Y, X + Width, Y + Height});
}

}  // namespace tarnix

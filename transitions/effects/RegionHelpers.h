#pragma once
#include <cstdint>
#include <span>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

// The pieces the effect routines build their frames from. Regions are returned by value and
// released by their owner; an empty region reveals nothing.

// The polygon through the corners x1, y1, x2, y2, ... (closed back to the first), winding fill.
Region PolygonRegion(std::span<const int32_t> Coordinates);

// A pie sector: the centre and N points on the arc of Radius from StartAngle, each one step of
// (EndAngle - StartAngle) / N further, so the last lies one step short of EndAngle. Angles are in
// radians, turning clockwise on the screen. N = 1 gives a line, which is empty.
Region SectorRegion(int32_t CX, int32_t CY, int32_t Radius, long double StartAngle, long double EndAngle, int32_t N);

// Turns the points in place about (CX, CY) by Angle radians (clockwise on the screen), rounding
// each coordinate to the nearest integer, halves to even.
void RotatePoints(std::span<Point> Points, int32_t CX, int32_t CY, long double Angle);

// Blends the rectangle (X, Y, Width x Height) of Source into Destination by Percent: every
// component moves by floor(alpha * (source - destination) / 256), alpha = MulDiv(256, Percent, 100).
void BlendRect(Bitmap& Destination, const Bitmap& Source, int32_t Percent, int32_t X, int32_t Y, int32_t Width,
               int32_t Height);

inline int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace tarnix

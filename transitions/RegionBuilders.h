#pragma once
#include <cstdint>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

// The region builders of the built-in styles, for a W x H picture. Each horizontal pass works on
// rows across the picture's width, each vertical pass on columns down its height; a pass whose
// kind is 0 adds nothing, and the region is the union of both passes.

// Bars 5 pixels thick on a 10-pixel pitch. While size <= the picture's extent the even bars grow
// (kind 1 and 5 from the right or bottom, 2 and 4 from the left or top, 3 alternately from both
// ends), snapping to full length when fewer than clamp pixels are missing; beyond it the even
// bars are full and the odd ones grow from size - extent (kind 1 and 4 from the right or bottom,
// 2 and 5 from the left or top).
Region BarsRegion(int32_t W, int32_t H, int32_t hsize, int32_t vsize, int32_t hkind, int32_t vkind, int32_t clamp);

// Strips 5 pixels thick (overlapping by extent mod 5) with ragged ends jittered by
// Random(c) - Random(c), c a seventh of the extent until the strips are complete: kind 1 from the
// right or bottom, 2 from the left or top, 3 out from the centre line, 4 in to it.
Region ShredRegion(int32_t W, int32_t H, int32_t hsize, int32_t vsize, int32_t hkind, int32_t vkind);

// A solid front (kind 1 from the right or bottom, 2 from the left or top) on rows or columns of
// one cell overlapping by half, with loose cells ahead of it: the cell k cells ahead shows with
// chance min(1, 2/k) near the front and 1/k further out.
Region SpeckleRegion(int32_t W, int32_t H, int32_t hsize, int32_t vsize, int32_t hkind, int32_t vkind);

// A square of two cells around every grid point, each present with chance p percent.
Region SquaresRegion(int32_t W, int32_t H, int32_t p);

// The closed triangle P1, P2, P3, P1 with winding fill.
Region TriangleRegion(Point P1, Point P2, Point P3);

// The right triangle with legs `leg` across and MulDiv(leg, H, W) down, at the corner of every
// cell of a 10 x 10 grid over the picture.
Region TriangleGridRegion(int32_t W, int32_t H, int32_t leg);

}  // namespace tarnix

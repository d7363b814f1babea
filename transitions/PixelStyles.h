#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// The pixel styles draw a whole frame from what it starts from (`base`: the snapshot, or the frame
// itself when it already holds it) and the new picture. All three bitmaps have the same size.

// (x k) div 100 for every byte x and weight k below 100, as one multiplication of which the high
// 16 bits are kept: the multiplier exceeds k 2^16 / 100 by less than 1, which adds less than 0.004
// to x k / 100, whose fraction is at most 0.99, so the product never reaches the next integer.
constexpr uint16_t WeightMultiplier(uint16_t k) { return uint16_t((uint32_t(k) * 65536 + 99) / 100); }
constexpr uint8_t Weigh(uint8_t x, uint16_t multiplier) { return uint8_t((uint32_t(x) * multiplier) >> 16); }

// A cross-fade: every byte becomes (base (100 - p)) div 100 + (p picture) div 100, p in 0..100.
// base may be frame itself. With shown, the frame is written in the same pass into shown too, its
// pixel (x, y) at at + (x, y), bypassing the cache there: shown must hold the frame's whole size
// at `at`.
void BlendBitmaps(Bitmap& frame, const Bitmap& base, const Bitmap& picture, int32_t p, Bitmap* shown = nullptr,
                  Point at = {});

// The columns [first, last) of every row that a turn drew; the rest of its frame holds base.
using TurnedColumns = std::vector<std::pair<int32_t, int32_t>>;

// The picture turned by `angle` radians about the pivot: frame pixel (x, y) takes the picture's
// pixel (px + round(dx cos - dy sin), py + round(dx sin + dy cos)), dx = x - px, dy = y - py,
// rounding halves to even; where that lies outside the picture it keeps base's pixel.
// With columns: when they hold a row for every row of the frame, the frame already holds base's
// pixels outside them (the turn before drew it), and only those columns are brought back to base
// where this turn does not draw; afterwards they are this turn's, or nothing when not known.
void RotateBitmap(Bitmap& frame, const Bitmap& base, const Bitmap& picture, Point pivot, double angle,
                  TurnedColumns* columns = nullptr);

}  // namespace tarnix

#pragma once
#include <cstdint>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// The pixel styles draw a whole frame from what it starts from (`base`: the snapshot, or the frame
// itself when it already holds it) and the new picture. All three bitmaps have the same size.

// A cross-fade: every byte becomes (base (100 - p)) div 100 + (p picture) div 100.
void BlendBitmaps(Bitmap& frame, const Bitmap& base, const Bitmap& picture, int32_t p);

// The picture turned by `angle` radians about the pivot: frame pixel (x, y) takes the picture's
// pixel (px + round(dx cos - dy sin), py + round(dx sin + dy cos)), dx = x - px, dy = y - py,
// rounding halves to even; where that lies outside the picture it keeps base's pixel.
void RotateBitmap(Bitmap& frame, const Bitmap& base, const Bitmap& picture, Point pivot, double angle);

}  // namespace tarnix

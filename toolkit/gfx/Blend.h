#pragma once
#include <cstddef>
#include <cstdint>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// The blend of the effect routines: every byte d of dst moves towards the byte s of src by
// d + floor(alpha * (s - d) / 256), alpha 0..256 (256 copies src exactly). The floor is an
// arithmetic shift, so the result stays between d and s.
void BlendBytes(uint8_t* dst, const uint8_t* src, size_t count, int32_t alpha);

// BlendBytes over the pixels of r in both bitmaps (r is clipped to both).
void AlphaBlendRect(Bitmap& dst, const Bitmap& src, int32_t alpha, const Rect& r);

}  // namespace tarnix

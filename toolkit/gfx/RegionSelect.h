#pragma once
#include <cstddef>
#include <cstdint>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

// Writes every pixel of dst from two bitmaps of at least its size, in the same place: where the
// region holds the pixel from `inside`, elsewhere from `outside`. When outside is dst itself only
// the region's pixels are written, as a copy clipped to the region. The clip selected into dst is
// not consulted. Rows whose region is made of many narrow spans (bars, grids) are selected through
// a byte mask built once per band of the region, so their cost does not grow with the spans.
void SelectThroughRegion(Bitmap& dst, const Bitmap& inside, const Bitmap& outside, const Region& region);

// d = mask ? in : out, byte by byte (mask bytes are 0xFF or 0); no out, or out being d, keeps d's
// bytes where the mask is 0.
void SelectBytes(uint8_t* d, const uint8_t* in, const uint8_t* out, const uint8_t* mask, size_t n);

}  // namespace tarnix

#pragma once
#include <cstdint>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix::testing {

// The frame of built-in style 58..127 at progress p with the given Step, worked out pixel by pixel
// from the styles' description on its own: every rectangle, strip, cell and triangle is painted
// into a mask, the frame takes the picture where the mask is set and the snapshot elsewhere; fade
// and the pivots evaluate their formulas per pixel. The random styles draw from the shared
// generator in the order the description gives, so that a frame drawn from the same generator
// state is the same frame.
Bitmap ReferenceFrame(int style, const Bitmap& snapshot, const Bitmap& picture, int32_t p, int32_t step);

}  // namespace tarnix::testing

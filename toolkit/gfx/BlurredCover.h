#pragma once
#include "toolkit/gfx/Bilinear.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Fills dst with a blurred, darkened copy of src scaled to cover it, keeping its proportions and
// centred: the picture is averaged down to an eighth of dst's size, blurred there and darkened,
// then enlarged with scaler, so the cost stays about that of one bilinear draw of dst.
void BlurredCover(Bitmap& dst, const Bitmap& src, BilinearScaler& scaler);

}  // namespace tarnix

#include "toolkit/gfx/Blend.h"

namespace tarnix {

void BlendBytes(uint8_t* dst, const uint8_t* src, size_t count, int32_t alpha) {
  // A plain loop over bytes: the compiler turns it into vector code.
  for (size_t i = 0; i < count; ++i) dst[i] = uint8_t(dst[i] + ((alpha * (int32_t(src[i]) - int32_t(dst[i]))) >> 8));
}

void AlphaBlendRect(Bitmap& dst, const Bitmap& src, int32_t alpha, const Rect& r) {
  const Rect area = IntersectRect(IntersectRect(r, dst.Bounds()), src.Bounds());
  if (IsRectEmpty(area)) return;
  const size_t offset = size_t(area.Left) * 3, bytes = size_t(RectWidth(area)) * 3;
  for (int32_t y = area.Bottom - 1; y >= area.Top; --y) BlendBytes(dst.Row(y) + offset, src.Row(y) + offset, bytes, alpha);
}

}  // namespace tarnix

/*
 * Holds and draws a picture made of 24-bit pixels and an optional alpha plane, where an empty
 * plane means opaque. The assignments, Clear and Flatten replace the pixels and plane together and
 * then report through Changed, so the callback sees the finished state. Flatten and DrawPicture
 * share one blending formula.
 */
#include "toolkit/gfx/Picture.h"

#include <stdexcept>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/ClipSpans.h"

namespace tarnix {

Picture::Picture(const Picture& other) : bitmap_(other.bitmap_), alpha_(other.alpha_) {}

Picture& Picture::operator=(const Picture& other) {
  Assign(other);
  return *this;
}

void Picture::Assign(const Picture& other) {
  // Assigning a picture to itself changes nothing, so the callback is not run either.
  if (this == &other) return;
  bitmap_ = other.bitmap_;
  alpha_ = other.alpha_;
  Changed();
}

void Picture::Assign(Picture&& other) {
  if (this == &other) return;
  bitmap_ = std::move(other.bitmap_);
  alpha_ = std::move(other.alpha_);
  // Moving alone does not promise an empty source, so both members are reset; other's own callback
  // is not run.
  other.bitmap_ = Bitmap();
  other.alpha_.clear();
  Changed();
}

void Picture::Assign(const Bitmap& bitmap) {
  bitmap_ = bitmap;
  alpha_.clear();
  Changed();
}

void Picture::Assign(Bitmap&& bitmap) { Assign(std::move(bitmap), {}); }

void Picture::Assign(Bitmap&& bitmap, std::vector<uint8_t>&& alpha) {
  // Checked before anything is moved, so a refused plane leaves this picture as it was.
  if (!alpha.empty() && alpha.size() != size_t(bitmap.Width()) * size_t(bitmap.Height()))
    throw std::invalid_argument("alpha plane does not match the picture size");
  bitmap_ = std::move(bitmap);
  bitmap_.SelectNoClip();
  alpha_ = std::move(alpha);
  Changed();
}

void Picture::Clear() {
  bitmap_ = Bitmap();
  alpha_.clear();
  Changed();
}

namespace {
// The alpha-weighted mean of a component over what lies below it.
inline uint8_t Over(uint32_t top, uint32_t below, uint32_t alpha) {
  // Adding 127 rounds to the nearest value: top 200 over below 100 at alpha 128 gives 38427 / 255
  // = 150. Alpha 255 yields top exactly and alpha 0 yields below.
  return uint8_t((top * alpha + below * (255 - alpha) + 127) / 255);
}
}  // namespace

void Picture::Flatten(TColor backdrop) {
  if (!alpha_.empty()) {
    const uint8_t bgr[3] = {GetBValue(backdrop), GetGValue(backdrop), GetRValue(backdrop)};
    for (int32_t y = 0; y < Height(); ++y) {
      uint8_t* p = bitmap_.Row(y);
      const uint8_t* a = AlphaRow(y);
      for (int32_t x = 0; x < Width(); ++x, p += 3)
        for (int c = 0; c < 3; ++c) p[c] = Over(p[c], bgr[c], a[x]);
    }
    alpha_ = {};  // gives the plane's memory back
  }
  Changed();
}

void Picture::Changed() {
  if (onChange_) onChange_();
}

void DrawPicture(Bitmap& dst, int32_t x, int32_t y, const Picture& picture) {
  if (!picture.HasGraphic()) return;
  const Bitmap& src = picture.GetBitmap();
  if (!picture.HasAlpha()) {
    Draw(dst, x, y, src);
    return;
  }
  // Spans come in dst coordinates; subtracting x and y finds the source pixel, so for a picture
  // drawn at x = 10 a span from x0 = 15 reads from source column 5.
  ForEachClippedSpan(dst, {x, y, x + src.Width(), y + src.Height()}, [&](int32_t row, int32_t x0, int32_t x1) {
    uint8_t* d = dst.Row(row) + size_t(x0) * 3;
    const uint8_t* s = src.Row(row - y) + size_t(x0 - x) * 3;
    const uint8_t* a = picture.AlphaRow(row - y) + (x0 - x);
    for (int32_t i = 0; i < x1 - x0; ++i, d += 3, s += 3)
      for (int c = 0; c < 3; ++c) d[c] = Over(s[c], d[c], a[i]);
  });
}

}  // namespace tarnix

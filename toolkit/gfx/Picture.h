#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Raised for a picture that cannot be decoded: unknown content, truncated, or too large.
class TGraphicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PictureSize {
  int32_t Width = 0, Height = 0;
};

// The size a picture of the given own size (upright) will be shown at.
using ShownSize = std::function<PictureSize(PictureSize own)>;

// A picture container: holds at most one decoded picture (24-bit pixels and, for formats with
// transparency, an 8-bit alpha plane), can be assigned, copied and cleared, and calls its change
// callback after every change.
class Picture {
 public:
  Picture() = default;
  Picture(const Picture& other);             // copies the picture, not the callback
  Picture& operator=(const Picture& other);  // the same as Assign

  bool HasGraphic() const { return !bitmap_.Empty(); }
  int32_t Width() const { return bitmap_.Width(); }
  int32_t Height() const { return bitmap_.Height(); }
  const Bitmap& GetBitmap() const { return bitmap_; }
  bool HasAlpha() const { return !alpha_.empty(); }
  const uint8_t* AlphaRow(int32_t y) const { return alpha_.data() + size_t(y) * size_t(Width()); }

  void Assign(const Picture& other);
  void Assign(Picture&& other);  // takes other's picture over, leaving it empty
  void Assign(const Bitmap& bitmap);  // an opaque picture
  void Assign(Bitmap&& bitmap);
  void Assign(Bitmap&& bitmap, std::vector<uint8_t>&& alpha);  // alpha: Width*Height bytes, or empty
  void Clear();

  // Loads a file by its content through the format registry (PNG, BMP, ICO, TIFF, WebP, AVIF,
  // HEIF, JPEG, GIF ...). Raises TGraphicError; on failure the picture is unchanged.
  // With `shown`, a picture in a format whose loader decodes at a reduced size (WebP) and that is
  // shown smaller than its own size is decoded at the size shown; fullSize, when given, receives
  // the picture's own size.
  void LoadFromFile(const std::string& path, const ShownSize& shown = nullptr, PictureSize* fullSize = nullptr);

  // Composites the alpha plane over a plain colour, in place: the picture becomes opaque.
  void Flatten(TColor backdrop);

  void SetOnChange(std::function<void()> callback) { onChange_ = std::move(callback); }

 private:
  void Changed();
  Bitmap bitmap_;
  std::vector<uint8_t> alpha_;
  std::function<void()> onChange_;
};

// Draws the picture with its alpha plane composited over what dst holds.
void DrawPicture(Bitmap& dst, int32_t x, int32_t y, const Picture& picture);

}  // namespace tarnix

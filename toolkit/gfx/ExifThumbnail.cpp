#include "toolkit/gfx/ExifThumbnail.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Exif.h"
#include "toolkit/gfx/Orientation.h"

namespace tarnix {

namespace {

// Whether a w x h picture has the proportions of a W x H one: its shorter side, derived from
// the longer one, is off by at most a pixel of rounding.
bool SameProportions(int64_t w, int64_t h, int64_t W, int64_t H) { return std::abs(w * H - h * W) <= std::max(W, H); }

// Whether the line of `count` pixels from `first`, `step` bytes apart, is black as a padding bar
// comes out of the encoder: a mean at most this close to black (the encoder's ringing lightens the
// bar next to the picture a little).
bool BlackLine(const uint8_t* first, int32_t count, size_t step) {
  constexpr int64_t kBarLevel = 24;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i, first += step) sum += first[0] + first[1] + first[2];
  return sum <= kBarLevel * 3 * count;
}

// The thumbnail without the black bars along its rows (`rows`) or columns that pad it to other
// proportions than the photograph's: the part between them.
Rect WithoutBars(const Bitmap& thumbnail, bool rows) {
  const int32_t lines = rows ? thumbnail.Height() : thumbnail.Width();
  const int32_t length = rows ? thumbnail.Width() : thumbnail.Height();
  const auto black = [&](int32_t line) {
    return rows ? BlackLine(thumbnail.Row(line), length, 3) : BlackLine(thumbnail.Row(0) + size_t(line) * 3, length, thumbnail.Stride());
  };
  int32_t first = 0, last = lines;
  while (first < last && black(first)) ++first;
  while (last > first && black(last - 1)) --last;
  return rows ? Rect{0, first, thumbnail.Width(), last} : Rect{first, 0, last, thumbnail.Height()};
}

}  // namespace

Bitmap ExifThumbnail(const JpegHeader& header, PictureSize shown, const std::string& path) {
  const ExifHandle exif = ParseExif(reinterpret_cast<const uint8_t*>(header.Exif.data()), header.Exif.size());
  if (!exif || !exif->data || exif->size == 0) return {};
  Bitmap stored = DecodeStoredJpeg({reinterpret_cast<const char*>(exif->data), exif->size}, path + " (its EXIF thumbnail)");
  // Compared as stored, as the camera made both.
  const int64_t W = header.Stored.Width, H = header.Stored.Height;
  if (!SameProportions(stored.Width(), stored.Height(), W, H)) {
    const Rect picture = WithoutBars(stored, int64_t(stored.Height()) * W > int64_t(stored.Width()) * H);
    if (IsRectEmpty(picture) || !SameProportions(RectWidth(picture), RectHeight(picture), W, H)) return {};
    Bitmap cut(RectWidth(picture), RectHeight(picture));
    CopyRect(cut, cut.Bounds(), stored, picture);
    stored = std::move(cut);
  }
  Bitmap upright = header.Orientation == 1 ? std::move(stored) : Upright(stored, header.Orientation);
  if (upright.Width() < shown.Width || upright.Height() < shown.Height) return {};
  return upright;
}

}  // namespace tarnix

/*
 * Reads the orientation tag out of an EXIF block and turns a stored bitmap upright by it, pixel by
 * pixel, with unusable tags read as 1 and values outside 2 to 8 giving a plain copy.
 */
#include "toolkit/gfx/Orientation.h"

#include <cstring>

#include "toolkit/gfx/Exif.h"

namespace tarnix {

int32_t ExifOrientation(const uint8_t* block, size_t size) {
  const ExifHandle exif = ParseExif(block, size);
  if (!exif) return 1;
  ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  // exif_get_short reads two bytes without knowing the length, so the entry must hold that many.
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) return 1;
  const int32_t value = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
  return value >= 1 && value <= 8 ? value : 1;
}

Bitmap Upright(const Bitmap& stored, int32_t orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int32_t w = stored.Width(), h = stored.Height();
  const bool swap = SwapsAxes(orientation);
  Bitmap upright(swap ? h : w, swap ? w : h);
  // For each upright pixel (x, y), the stored pixel it shows.
  const auto source = [&](int32_t x, int32_t y) -> const uint8_t* {
    int32_t sx = x, sy = y;
    switch (orientation) {
      case 2: sx = w - 1 - x; break;
      case 3: sx = w - 1 - x, sy = h - 1 - y; break;
      case 4: sy = h - 1 - y; break;
      case 5: sx = y, sy = x; break;
      // A stored 4 x 3 picture becomes 3 x 4 here: upright (0, 0) shows stored (0, 2), the
      // bottom-left corner.
      case 6: sx = y, sy = h - 1 - x; break;
      case 7: sx = w - 1 - y, sy = h - 1 - x; break;
      case 8: sx = w - 1 - y, sy = x; break;
    }
    return stored.Row(sy) + size_t(sx) * 3;
  };
  for (int32_t y = 0; y < upright.Height(); ++y) {
    uint8_t* out = upright.Row(y);
    for (int32_t x = 0; x < upright.Width(); ++x, out += 3) std::memcpy(out, source(x, y), 3);
  }
  return upright;
}

}  // namespace tarnix

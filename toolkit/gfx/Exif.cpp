/*
 * Hands a block that begins with the EXIF prefix to libexif and returns an owning handle, null
 * otherwise.
 */
#include "toolkit/gfx/Exif.h"

#include <cstring>

namespace tarnix {

ExifHandle ParseExif(const uint8_t* block, size_t size) {
  // The literal's own terminator supplies the sixth byte, the second zero.
  static constexpr char kHeader[] = "Exif\0";
  if (size < sizeof kHeader || std::memcmp(block, kHeader, sizeof kHeader) != 0) return {nullptr, exif_data_unref};
  ExifHandle exif(exif_data_new(), exif_data_unref);
  if (!exif) return exif;
  // Options go before the load, which obeys them.
  exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_option(exif.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_load_data(exif.get(), block, unsigned(size));
  return exif;
}

}  // namespace tarnix

#pragma once
#include <libexif/exif-data.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarnix {

using ExifHandle = std::unique_ptr<ExifData, decltype(&exif_data_unref)>;

// The tags of an EXIF block (the body of an APP1 marker: "Exif\0\0" and a TIFF structure), read as
// written: no maker notes, no repairs of the rest of the block. Empty when the block is not EXIF.
ExifHandle ParseExif(const uint8_t* block, size_t size);

}  // namespace tarnix

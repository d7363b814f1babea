#pragma once
#include <cstddef>
#include <cstdint>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Cameras and phones store a photograph as the sensor saw it and record in the EXIF orientation tag
// how it must be turned to stand upright: 1 upright, 2 mirrored, 3 upside down, 4 mirrored upside
// down, 5 mirrored and turned a quarter anticlockwise, 6 turned a quarter clockwise, 7 mirrored and
// turned a quarter clockwise, 8 turned a quarter anticlockwise.

// The orientation recorded in an EXIF block (the body of an APP1 marker, "Exif\0\0" and a TIFF
// structure); 1 when the block holds none or a value outside 1..8.
int32_t ExifOrientation(const uint8_t* block, size_t size);

// Orientations 5 to 8 exchange width and height.
inline bool SwapsAxes(int32_t orientation) { return orientation >= 5 && orientation <= 8; }

// The picture turned upright.
Bitmap Upright(const Bitmap& stored, int32_t orientation);

}  // namespace tarnix

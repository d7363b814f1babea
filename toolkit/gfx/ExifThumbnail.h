#pragma once
#include <cstdint>
#include <string>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {

// The small JPEG a camera or phone embeds in a photograph's EXIF block, upright by the
// photograph's orientation, when it can stand for the photograph shown at `shown` (a size of the
// upright photograph): at least that large and of the photograph's proportions to a pixel. Cameras
// pad a photograph of other proportions with black bars to fill their thumbnail's own; those are
// cut off, and a thumbnail whose picture then still has other proportions is not used. Empty when
// there is none or it cannot stand for the photograph; raises TGraphicError, naming `path`, when
// it is there but does not decode.
Bitmap ExifThumbnail(const JpegHeader& header, PictureSize shown, const std::string& path);

}  // namespace tarnix

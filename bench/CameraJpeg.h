#pragma once
#include <string>

namespace tarnix {

// A 6000 x 4000 JPEG (24 megapixels, a camera's size), written once per run and removed at its
// end: smooth gradients with grain, so that it decodes like a photograph rather than a flat colour.
const std::string& CameraJpeg();

// The same photograph carrying in its EXIF block the 160 x 120 thumbnail a camera embeds (the 3:2
// picture between black bars); written once per run and removed at its end.
const std::string& CameraJpegWithThumbnail();

// A 4096 x 4096 picture of the same kind in a format of the loader registry ("webp", "png"), the
// size of the desktop backgrounds the demo shows; written once per run and removed at its end.
const std::string& SquarePicture(const std::string& format);

}  // namespace tarnix

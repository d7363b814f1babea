// Picture decoding: JPEG (full size and at a reduced scale, and the tags a caption takes from it),
// GIF, and PNG through the loader registry. Other formats are left to their own libraries' fuzzing.
#include <cstring>

#include "fuzz/FuzzScratch.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/PhotoTags.h"
#include "toolkit/gfx/Picture.h"

using namespace tarnix;

namespace {
bool StartsWith(const uint8_t* data, size_t size, const char* magic) {
  const size_t n = std::strlen(magic);
  return size >= n && std::memcmp(data, magic, n) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool jpeg = StartsWith(data, size, "\xFF\xD8\xFF");
  if (!jpeg && !StartsWith(data, size, "GIF8") && !StartsWith(data, size, "\x89PNG\r\n\x1A\n")) return -1;
  const std::string path = fuzz::InputFile("picture", data, size);
  try {
    Picture picture;
    picture.LoadFromFile(path);
  } catch (const TGraphicError&) {
  }
  if (jpeg) {
    try {
      Bitmap bitmap;
      PictureSize full;
      LoadJpegToBitmap(bitmap, path, 64, 48, &full);
    } catch (const TGraphicError&) {
    }
    ReadPhotoTags(path);
  }
  return 0;
}

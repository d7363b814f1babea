/*
 * Guards decoding against sizes that are too large in themselves or out of proportion to the file,
 * and chooses a reduced decode size when the picture will be shown smaller.
 */
#include "toolkit/gfx/Codecs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarnix {

bool PlausibleForFile(uint64_t pixels, uint64_t fileBytes, uint64_t pixelsPerByte) {
  // Dividing avoids the overflow that fileBytes * pixelsPerByte could meet; pixelsPerByte must not
  // be zero.
  return pixels <= kFreePixels || pixels / pixelsPerByte <= fileBytes;
}

namespace {
uint64_t Pixels(int64_t width, int64_t height) {
  // A negative side counts as 0, since cast directly to unsigned it would become huge.
  return uint64_t(std::max<int64_t>(width, 0)) * uint64_t(std::max<int64_t>(height, 0));
}
}  // namespace

// Compared with the ceiling's quarter: the pixel count times 4 could pass 64 bits.
bool TooLargeToDecode(int64_t width, int64_t height) { return Pixels(width, height) > kMaxDecodedBytes / 4; }

void RefuseImplausibleSize(const std::string& path, int64_t width, int64_t height, uint64_t pixelsPerByte) {
  if (TooLargeToDecode(width, height)) throw TGraphicError(path + ": picture too large to decode");
  const uint64_t pixels = Pixels(width, height);
  std::error_code sizeError;
  const uint64_t fileBytes = std::filesystem::file_size(path, sizeError);
  // A file whose size cannot be read is refused as well.
  if (sizeError || !PlausibleForFile(pixels, fileBytes, pixelsPerByte))
    throw TGraphicError(path + ": picture too large for its file");
}

PictureSize ScaledDecodeSize(const ShownSize& shown, PictureSize own) {
  if (!shown || own.Width <= 0 || own.Height <= 0) return own;
  const PictureSize fitted = shown(own);
  // Neither side may grow and at least one must shrink: for an own size of 100x50, 50x25 is taken
  // but 120x40 falls back to 100x50.
  const bool shrinks = fitted.Width > 0 && fitted.Height > 0 && fitted.Width <= own.Width &&
                       fitted.Height <= own.Height && (fitted.Width < own.Width || fitted.Height < own.Height);
  return shrinks ? fitted : own;
}

}  // namespace tarnix

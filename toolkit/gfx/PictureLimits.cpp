#include "toolkit/gfx/Codecs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarnix {

bool PlausibleForFile(uint64_t pixels, uint64_t fileBytes, uint64_t pixelsPerByte) {
  return pixels <= kFreePixels || pixels / pixelsPerByte <= fileBytes;
}

void RefuseImplausibleSize(const std::string& path, int64_t width, int64_t height, uint64_t pixelsPerByte) {
  const uint64_t pixels = uint64_t(std::max<int64_t>(width, 0)) * uint64_t(std::max<int64_t>(height, 0));
  if (pixels > kMaxDecodedBytes / 4) throw TGraphicError(path + ": picture too large to decode");
  std::error_code sizeError;
  const uint64_t fileBytes = std::filesystem::file_size(path, sizeError);
  if (sizeError || !PlausibleForFile(pixels, fileBytes, pixelsPerByte))
    throw TGraphicError(path + ": picture too large for its file");
}

PictureSize ScaledDecodeSize(const ShownSize& shown, PictureSize own) {
  if (!shown || own.Width <= 0 || own.Height <= 0) return own;
  const PictureSize fitted = shown(own);
  const bool shrinks = fitted.Width > 0 && fitted.Height > 0 && fitted.Width <= own.Width &&
                       fitted.Height <= own.Height && (fitted.Width < own.Width || fitted.Height < own.Height);
  return shrinks ? fitted : own;
}

}  // namespace tarnix

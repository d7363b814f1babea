#include "toolkit/gfx/Codecs.h"

namespace tarnix {

bool PlausibleForFile(uint64_t pixels, uint64_t fileBytes, uint64_t pixelsPerByte) {
  return pixels <= kFreePixels || pixels / pixelsPerByte <= fileBytes;
}

}  // namespace tarnix

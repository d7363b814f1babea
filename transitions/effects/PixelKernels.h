#pragma once
#include <cstddef>
#include <cstdint>

#include "toolkit/base/Random.h"

namespace tarnix {

// Row kernels of the pixel styles.

// Draws one number in 0..99 for each of the n pixels of a row, left to right; each pixel of dst
// takes the pixel of `in` where the number is below `progress` and that of `out` elsewhere. out
// may be dst itself.
void CopyPixelsBelow(RandomDraws& draws, uint8_t* dst, const uint8_t* in, const uint8_t* out, int32_t n,
                     int32_t progress);

// Each component c of a pixel of `from` moved by floor(alpha[c] * (src - from) / 256) into dst:
// 0 keeps it, 256 takes the source's value. from may be dst itself.
class ComponentBlend {
 public:
  explicit ComponentBlend(const int32_t (&alpha)[3]);
  void Row(uint8_t* dst, const uint8_t* from, const uint8_t* src, int32_t n) const;

 private:
  static constexpr int kPatternBytes = 48;  // 16 pixels: whole vectors of 16 bytes
  static constexpr int kBlockBytes = 96;    // 32 pixels: three vectors of 32 bytes
  int32_t pattern_[kPatternBytes];
  int16_t doubled_[kBlockBytes];  // twice the alphas, in 16-bit lanes
};

}  // namespace tarnix

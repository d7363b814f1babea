#pragma once
#include <cstddef>
#include <cstdint>

#include "toolkit/base/Random.h"

namespace tarnix {

// Row kernels of the pixel styles.

// Draws one number in 0..99 for each of the n pixels of a row, left to right, and copies the
// pixel of src into dst where the number is below `progress`.
void CopyPixelsBelow(RandomDraws& draws, uint8_t* dst, const uint8_t* src, int32_t n, int32_t progress);

// Takes the bytes of src where mask is 0xFF and keeps those of dst where it is 0.
void SelectBytes(uint8_t* dst, const uint8_t* src, const uint8_t* mask, size_t n);

// Moves each component c of a pixel by floor(alpha[c] * (src - dst) / 256): 0 keeps it, 256
// takes the source's value.
class ComponentBlend {
 public:
  explicit ComponentBlend(const int32_t (&alpha)[3]);
  void Row(uint8_t* dst, const uint8_t* src, int32_t n) const;

 private:
  static constexpr int kPatternBytes = 48;  // 16 pixels: whole vectors of 16 bytes
  int32_t pattern_[kPatternBytes];
};

}  // namespace tarnix

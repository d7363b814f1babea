#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/base/Geometry.h"

namespace tarnix {

// One row of a solid colour in bitmap byte order, so that filling a span is a memcpy.
class ColorRow {
 public:
  ColorRow(TColor color, int32_t width) : bytes_(size_t(width > 0 ? width : 0) * 3) {
    const uint8_t bgr[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = bgr[i % 3];
  }
  // Fills n pixels (n at most the width given at construction).
  void Fill(uint8_t* dst, int32_t n) const { std::memcpy(dst, bytes_.data(), size_t(n) * 3); }

 private:
  std::vector<uint8_t> bytes_;
};

// The colour of a pixel as a TColor.
inline TColor PixelColor(const uint8_t* p) { return RGB(p[2], p[1], p[0]); }

}  // namespace tarnix

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/RowGather.h"

namespace tarnix {

// A rectangle of a source bitmap in its pixel coordinates, which need not be whole.
struct SourceRect {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

// The two mixes of bilinear resampling, byte by byte: out = (a * (256 - w) + b * w + 128) >> 8,
// w 0..255, so w 0 gives a exactly. LerpBytes uses one weight for all bytes, LerpBytesEach one
// weight per byte. out may be a or b. Vector kernels at each level give the same bytes.
void LerpBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, uint8_t w, size_t n);
void LerpBytesEach(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* w, size_t n);

// Draws a rectangle of a source over the whole of a destination, mixing the four nearest source
// pixels of every destination pixel's centre (edges repeat the outermost pixels). Each row mixes
// its two source rows once over the columns it needs, then gathers the left and right neighbours
// of every column through column maps and mixes those: work per row in proportion to the bytes,
// in vector kernels. The memory of the maps and rows is kept from one draw to the next, so
// drawing frame after frame allocates nothing once the sizes are known.
class BilinearScaler {
 public:
  // dst and src must be different bitmaps; nothing is drawn when either is empty or `from` is.
  void Draw(Bitmap& dst, const Bitmap& src, const SourceRect& from);

 private:
  RowGather left_, right_;
  std::vector<uint8_t> weights_;                // per destination byte: the right neighbour's share
  std::vector<uint8_t> mixed_, lefts_, rights_;  // one row each
};

}  // namespace tarnix

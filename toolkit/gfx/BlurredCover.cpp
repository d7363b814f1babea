#include "toolkit/gfx/BlurredCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/gfx/Canvas.h"

namespace tarnix {

namespace {

constexpr int32_t kReduction = 8;   // the blur is made at an eighth of the size
constexpr int32_t kPasses = 3;      // three box blurs come close to a Gaussian
constexpr uint32_t kDarken = 184;   // of 256: slightly darker, so the picture stands out

// One box blur of `n` pixels of three bytes, `stride` bytes apart, in place; the outermost pixels
// repeat beyond the ends. line holds the pixels' bytes meanwhile.
void BlurLine(uint8_t* first, size_t stride, int32_t n, int32_t radius, std::vector<uint8_t>& line) {
  line.resize(size_t(n) * 3);
  for (int32_t i = 0; i < n; ++i) std::copy_n(first + size_t(i) * stride, 3, line.data() + size_t(i) * 3);
  const uint32_t taps = uint32_t(2 * radius + 1);
  auto at = [&](int32_t i, int c) { return uint32_t(line[size_t(std::clamp(i, 0, n - 1)) * 3 + size_t(c)]); };
  for (int c = 0; c < 3; ++c) {
    uint32_t sum = 0;
    for (int32_t k = -radius; k <= radius; ++k) sum += at(k, c);
    for (int32_t i = 0; i < n; ++i) {
      first[size_t(i) * stride + size_t(c)] = uint8_t((sum + taps / 2) / taps);
      sum += at(i + radius + 1, c) - at(i - radius, c);
    }
  }
}

}  // namespace

void BlurredCover(Bitmap& dst, const Bitmap& src, BilinearScaler& scaler) {
  if (dst.Empty() || src.Empty()) return;
  const int32_t w = (dst.Width() + kReduction - 1) / kReduction, h = (dst.Height() + kReduction - 1) / kReduction;
  const double scale = std::max(double(w) / src.Width(), double(h) / src.Height());
  const int32_t cw = std::max(w, int32_t(std::lround(src.Width() * scale)));
  const int32_t ch = std::max(h, int32_t(std::lround(src.Height() * scale)));
  Bitmap small(w, h);
  const int32_t x = (w - cw) / 2, y = (h - ch) / 2;
  SmoothStretchDraw(small, {x, y, x + cw, y + ch}, src);
  // About a twentieth of the screen's width: the shapes stay, the details go.
  const int32_t radius = std::max(1, w / 48);
  std::vector<uint8_t> line;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int32_t row = 0; row < h; ++row) BlurLine(small.Row(row), 3, w, radius, line);
    for (int32_t column = 0; column < w; ++column) BlurLine(small.Row(0) + size_t(column) * 3, small.Stride(), h, radius, line);
  }
  for (int32_t row = 0; row < h; ++row) {
    uint8_t* p = small.Row(row);
    for (size_t k = 0; k < size_t(w) * 3; ++k) p[k] = uint8_t((p[k] * kDarken + 128) >> 8);
  }
  scaler.Draw(dst, small, {0, 0, double(w), double(h)});
}

}  // namespace tarnix

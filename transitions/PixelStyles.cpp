#include "transitions/PixelStyles.h"

#include <cmath>
#include <cstring>

namespace tarnix {

void BlendBitmaps(Bitmap& frame, const Bitmap& base, const Bitmap& picture, int32_t p) {
  // Two truncating divisions on 16-bit products (at most 25500): the compiler turns the
  // divisions by the constant into multiplications and the loop into vector code.
  const uint16_t keep = uint16_t(100 - p), take = uint16_t(p);
  const size_t bytes = size_t(frame.Width()) * 3;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    uint8_t* d = frame.Row(y);
    const uint8_t* b = base.Row(y);
    const uint8_t* s = picture.Row(y);
    for (size_t i = 0; i < bytes; ++i) d[i] = uint8_t(uint16_t(b[i] * keep) / 100 + uint16_t(s[i] * take) / 100);
  }
}

namespace {

// A coordinate of the turned picture walked along a row in fixed point, 40 fractional bits: the
// walk's error stays below 1e-8 pixel over any row, far inside kTieBand. Where the exact value is
// that close to a half, the walk cannot tell the rounding and the exact product decides.
constexpr int kFraction = 40;
constexpr int64_t kOne = int64_t(1) << kFraction, kHalf = kOne / 2, kMask = kOne - 1;
constexpr int64_t kTieBand = kOne / 10000000;  // 1e-7 pixel

struct Walk {
  int64_t value = 0, step = 0;
  bool NearTie() const { return uint64_t((value & kMask) - (kHalf - kTieBand)) < uint64_t(2 * kTieBand); }
  int32_t Rounded() const { return int32_t((value + kHalf) >> kFraction); }
};

int64_t Fixed(double v) { return std::llround(std::ldexp(v, kFraction)); }

}  // namespace

void RotateBitmap(Bitmap& frame, const Bitmap& base, const Bitmap& picture, Point pivot, double angle) {
  const int32_t W = frame.Width(), H = frame.Height();
  const double c = std::cos(angle), s = std::sin(angle);
  const bool inPlace = &base == &frame;
  const int64_t px = pivot.X, py = pivot.Y;
  for (int32_t y = 0; y < H; ++y) {
    const double dy = double(y - py);
    // Exact coordinates at column x, as the rule states them.
    auto exactX = [&](int32_t x) { return int32_t(px + int64_t(std::nearbyint(double(x - px) * c - dy * s))); };
    auto exactY = [&](int32_t x) { return int32_t(py + int64_t(std::nearbyint(double(x - px) * s + dy * c))); };
    Walk u{Fixed(double(-px) * c - dy * s), Fixed(c)}, v{Fixed(double(-px) * s + dy * c), Fixed(s)};
    uint8_t* d = frame.Row(y);
    // Both coordinates are monotonic along the row, so the columns that find a picture pixel
    // form one run [first, last).
    int32_t x = 0, first = W, last = W;
    for (; x < W; ++x, u.value += u.step, v.value += v.step) {
      const int32_t sx = int32_t(px) + (u.NearTie() ? exactX(x) - int32_t(px) : u.Rounded());
      const int32_t sy = int32_t(py) + (v.NearTie() ? exactY(x) - int32_t(py) : v.Rounded());
      if (uint32_t(sx) < uint32_t(W) && uint32_t(sy) < uint32_t(H)) {
        if (first == W) first = x;
        std::memcpy(d + size_t(x) * 3, picture.Row(sy) + size_t(sx) * 3, 3);
      } else if (first != W) {
        last = x;
        break;
      }
    }
    if (!inPlace) {
      const uint8_t* b = base.Row(y);
      std::memcpy(d, b, size_t(first) * 3);
      if (last < W) std::memcpy(d + size_t(last) * 3, b + size_t(last) * 3, size_t(W - last) * 3);
    }
  }
}

}  // namespace tarnix

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/ClipSpans.h"

namespace tarnix {

namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;

// The source pixels and weights (summing to kOne) of every destination pixel along one axis.
struct AxisWeights {
  std::vector<int32_t> start;   // per destination pixel: index into taps
  std::vector<int32_t> source;  // tap: source pixel
  std::vector<int32_t> weight;  // tap: weight
  int32_t Taps(size_t i) const { return start[i + 1] - start[i]; }
};

// Shrinking averages the source pixels under the destination pixel's footprint, weighted by how
// much of each it covers; enlarging interpolates linearly between the two nearest source centres.
AxisWeights Weigh(int32_t n, int32_t m, bool mirror) {
  AxisWeights w;
  w.start.reserve(size_t(n) + 1);
  std::vector<double> share;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t at = mirror ? n - 1 - i : i;
    w.start.push_back(int32_t(w.source.size()));
    share.clear();
    int32_t first;
    if (n < m) {
      const double lo = double(at) * m / n, hi = double(at + 1) * m / n;
      first = int32_t(std::floor(lo));
      for (int32_t j = first; j < m && j < hi; ++j) share.push_back(std::min<double>(hi, j + 1) - std::max<double>(lo, j));
    } else {
      const double c = (at + 0.5) * m / n - 0.5;
      first = int32_t(std::floor(c));
      const double f = c - first;
      share = {1 - f, f};
    }
    double total = 0;
    for (double s : share) total += s;
    int32_t sum = 0, biggest = -1;
    for (size_t k = 0; k < share.size(); ++k) {
      const int32_t weight = int32_t(std::lround(share[k] / total * kOne));
      if (weight == 0) continue;
      w.source.push_back(std::clamp(first + int32_t(k), 0, m - 1));
      w.weight.push_back(weight);
      sum += weight;
      if (biggest < 0 || weight > w.weight[size_t(biggest)]) biggest = int32_t(w.weight.size() - 1);
    }
    w.weight[size_t(biggest)] += kOne - sum;  // the rounding error goes to the largest share
  }
  w.start.push_back(int32_t(w.source.size()));
  return w;
}

}  // namespace

void SmoothStretchDraw(Bitmap& dst, const Rect& d, const Bitmap& src) {
  const int32_t dw = std::abs(RectWidth(d)), dh = std::abs(RectHeight(d));
  if (dw == 0 || dh == 0 || src.Empty() || dst.Empty()) return;
  if (&dst == &src) {
    const Bitmap copy(src);
    SmoothStretchDraw(dst, d, copy);
    return;
  }
  const Rect area{std::min(d.Left, d.Right), std::min(d.Top, d.Bottom), std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)};
  const Rect visible = IntersectRect(area, dst.Bounds());
  if (IsRectEmpty(visible)) return;
  const AxisWeights wx = Weigh(dw, src.Width(), d.Right < d.Left);
  const AxisWeights wy = Weigh(dh, src.Height(), d.Bottom < d.Top);
  // One source row mix per destination row, reused by all spans of that row.
  std::vector<int32_t> mix(size_t(src.Width()) * 3);
  int32_t mixedRow = INT32_MIN;
  ForEachClippedSpan(dst, visible, [&](int32_t y, int32_t x0, int32_t x1) {
    if (y != mixedRow) {
      const size_t i = size_t(y - area.Top);
      std::fill(mix.begin(), mix.end(), 0);
      for (int32_t t = wy.start[i]; t < wy.start[i + 1]; ++t) {
        const uint8_t* s = src.Row(wy.source[size_t(t)]);
        const int32_t weight = wy.weight[size_t(t)];
        for (size_t k = 0; k < mix.size(); ++k) mix[k] += s[k] * weight;
      }
      mixedRow = y;
    }
    uint8_t* out = dst.Row(y) + size_t(x0) * 3;
    for (int32_t x = x0; x < x1; ++x, out += 3) {
      const size_t i = size_t(x - area.Left);
      int64_t b = 0, g = 0, r = 0;
      for (int32_t t = wx.start[i]; t < wx.start[i + 1]; ++t) {
        const int32_t* p = &mix[size_t(wx.source[size_t(t)]) * 3];
        const int64_t weight = wx.weight[size_t(t)];
        b += p[0] * weight;
        g += p[1] * weight;
        r += p[2] * weight;
      }
      constexpr int shift = 2 * kWeightBits;
      constexpr int64_t half = int64_t(1) << (shift - 1);
      out[0] = uint8_t(std::clamp<int64_t>((b + half) >> shift, 0, 255));
      out[1] = uint8_t(std::clamp<int64_t>((g + half) >> shift, 0, 255));
      out[2] = uint8_t(std::clamp<int64_t>((r + half) >> shift, 0, 255));
    }
  });
}

}  // namespace tarnix

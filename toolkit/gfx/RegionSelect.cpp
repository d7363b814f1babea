#include "toolkit/gfx/RegionSelect.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/gfx/RegionImpl.h"

namespace tarnix {
namespace {

// Bands of at least two rows with at least this many spans go through the mask; a single row is
// cheaper span by span than the mask it would need.
constexpr int kMaskSpans = 8;

}  // namespace

// Plain loops the compiler turns into vector code (two of them, so that d as out is not taken for
// an overlap that forbids it).
void SelectBytes(uint8_t* d, const uint8_t* in, const uint8_t* out, const uint8_t* mask, size_t n) {
  if (out && out != d)
    for (size_t i = 0; i < n; ++i) d[i] = uint8_t((in[i] & mask[i]) | (out[i] & ~mask[i]));
  else
    for (size_t i = 0; i < n; ++i) d[i] = uint8_t((in[i] & mask[i]) | (d[i] & ~mask[i]));
}

void SelectThroughRegion(Bitmap& dst, const Bitmap& inside, const Bitmap& outside, const Region& region) {
  const int32_t W = dst.Width(), H = dst.Height();
  const bool copyOutside = &outside != &dst;
  const size_t rowBytes = size_t(W) * 3;
  auto outsideRows = [&](int32_t y0, int32_t y1) {
    if (copyOutside)
      for (int32_t y = y0; y < y1; ++y) std::memcpy(dst.Row(y), outside.Row(y), rowBytes);
  };
  thread_local std::vector<uint8_t> mask;  // kept per thread: no allocation per frame
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region.impl().r, &n);
  const pixman_box32_t* end = boxes + n;
  int32_t done = 0;  // rows above are written
  for (const pixman_box32_t* band = boxes; band != end && done < H;) {
    const pixman_box32_t* bandEnd = band;
    while (bandEnd != end && bandEnd->y1 == band->y1) ++bandEnd;
    // The band's spans within the bitmap's columns.
    const pixman_box32_t* first = band;
    while (first != bandEnd && first->x2 <= 0) ++first;
    const pixman_box32_t* last = first;
    while (last != bandEnd && last->x1 < W) ++last;
    const int32_t y0 = std::clamp(band->y1, done, H), y1 = std::clamp(band->y2, done, H);
    outsideRows(done, y0);
    done = std::max(done, y0);
    if (y1 > y0 && first != last) {
      const int32_t x0 = std::max(first->x1, 0), x1 = std::min((last - 1)->x2, W);
      const size_t from = size_t(x0) * 3, bytes = size_t(x1 - x0) * 3;
      if (last - first >= kMaskSpans && y1 - y0 >= 2) {
        if (mask.size() < rowBytes) mask.resize(rowBytes);
        uint8_t* m = mask.data() + from;
        int32_t at = x0;
        for (const pixman_box32_t* b = first; b != last; ++b) {
          const int32_t s0 = std::max(b->x1, 0), s1 = std::min(b->x2, W);
          std::memset(m + size_t(at - x0) * 3, 0, size_t(s0 - at) * 3);
          std::memset(m + size_t(s0 - x0) * 3, 0xFF, size_t(s1 - s0) * 3);
          at = s1;
        }
        for (int32_t y = y0; y < y1; ++y) {
          uint8_t* d = dst.Row(y);
          if (copyOutside) {
            std::memcpy(d, outside.Row(y), from);
            std::memcpy(d + from + bytes, outside.Row(y) + from + bytes, rowBytes - from - bytes);
          }
          SelectBytes(d + from, inside.Row(y) + from, copyOutside ? outside.Row(y) + from : nullptr, m, bytes);
        }
      } else {
        for (int32_t y = y0; y < y1; ++y) {
          uint8_t* d = dst.Row(y);
          const uint8_t* in = inside.Row(y);
          const uint8_t* out = outside.Row(y);
          int32_t at = 0;
          for (const pixman_box32_t* b = first; b != last; ++b) {
            const int32_t s0 = std::max(b->x1, 0), s1 = std::min(b->x2, W);
            if (copyOutside) std::memcpy(d + size_t(at) * 3, out + size_t(at) * 3, size_t(s0 - at) * 3);
            std::memcpy(d + size_t(s0) * 3, in + size_t(s0) * 3, size_t(s1 - s0) * 3);
            at = s1;
          }
          if (copyOutside) std::memcpy(d + size_t(at) * 3, out + size_t(at) * 3, size_t(W - at) * 3);
        }
      }
    } else {
      outsideRows(y0, y1);
    }
    done = std::max(done, y1);
    band = bandEnd;
  }
  outsideRows(done, H);
}

}  // namespace tarnix

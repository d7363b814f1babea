#include "toolkit/gfx/Canvas.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/gfx/ClipSpans.h"
#include "toolkit/gfx/KeyedCopy.h"
#include "toolkit/gfx/PixelRows.h"
#include "toolkit/gfx/RowGather.h"

namespace tarnix {

namespace {

// Where the source pixels are read from: the source bitmap itself, or, when it is also the
// destination, a copy of the part that is read, taken before anything is written.
struct SourceView {
  const uint8_t* base = nullptr;  // pixel (originX, originY)
  size_t stride = 0;
  int32_t originX = 0, originY = 0;
  int32_t width = 0;  // pixels of a row readable from originX
  const uint8_t* Pixel(int32_t x, int32_t y) const {
    return base + size_t(y - originY) * stride + size_t(x - originX) * 3;
  }
};

// Rows this long and longer are streamed (their stores bypass the cache) when the copy asks for it.
constexpr size_t kStreamBytes = 4096;

// memcpy with streaming stores: the destination's lines are neither read first nor kept in the
// cache. The caller fences once after its last row.
void StreamBytes(uint8_t* d, const uint8_t* s, size_t n) {
  const size_t head = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
  std::memcpy(d, s, head);
  d += head;
  s += head;
  n -= head;
  for (; n >= 64; n -= 64, d += 64, s += 64)
    for (int k = 0; k < 64; k += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)));
  std::memcpy(d, s, n);
}

SourceView ViewSource(const Bitmap& dst, const Bitmap& src, Rect needed) {
  needed = IntersectRect(needed, src.Bounds());
  if (&dst != &src || IsRectEmpty(needed)) return {src.Row(0), src.Stride(), 0, 0, src.Width()};
  // Kept per thread so that repeated copies of a frame onto itself allocate nothing.
  thread_local std::vector<uint8_t> scratch;
  const size_t rowBytes = size_t(RectWidth(needed)) * 3;
  const size_t bytes = rowBytes * size_t(RectHeight(needed)) + Bitmap::kTailSlack;
  if (scratch.size() < bytes) scratch.resize(bytes);
  for (int32_t y = needed.Top; y < needed.Bottom; ++y)
    std::memcpy(scratch.data() + size_t(y - needed.Top) * rowBytes, src.Row(y) + size_t(needed.Left) * 3, rowBytes);
  return {scratch.data(), rowBytes, needed.Left, needed.Top, RectWidth(needed)};
}

// One axis of a stretch copy. The destination covers n = |extent| pixels starting at `first`
// (a negative extent covers the pixels of the swapped edges, [start + extent, start)); its pixel
// i takes source pixel SourceAt(i), chosen at the pixel's centre.
struct AxisMap {
  int64_t first = 0, n = 0;       // destination pixels
  int64_t srcFirst = 0, srcN = 0;  // source pixels
  bool mirror = false;
  AxisMap(int32_t d, int32_t dExtent, int32_t s, int32_t sExtent)
      : first(dExtent > 0 ? int64_t(d) : int64_t(d) + dExtent),
        n(std::abs(int64_t(dExtent))),
        srcFirst(sExtent > 0 ? int64_t(s) : int64_t(s) + sExtent),
        srcN(std::abs(int64_t(sExtent))),
        mirror((dExtent < 0) != (sExtent < 0)) {}
  int64_t SourceAt(int64_t i) const {
    const int64_t j = mirror ? n - 1 - i : i;
    return srcFirst + (2 * j + 1) * srcN / (2 * n);
  }
  // Calls fn(i, SourceAt(i)) for every i in [a, b), stepping the rule without a division per pixel.
  template <class Fn>
  void ForEachSource(int64_t a, int64_t b, Fn&& fn) const {
    const int64_t j0 = mirror ? n - b : a, j1 = mirror ? n - a : b, den = 2 * n;
    const int64_t stepQ = 2 * srcN / den, stepR = 2 * srcN % den;
    int64_t q = (2 * j0 + 1) * srcN / den, r = (2 * j0 + 1) * srcN % den;
    for (int64_t j = j0; j < j1; ++j) {
      fn(mirror ? n - 1 - j : j, srcFirst + q);
      q += stepQ;
      r += stepR;
      if (r >= den) {
        ++q;
        r -= den;
      }
    }
  }
  bool Identity() const { return !mirror && n == srcN; }
  // The destination pixels [lo, hi) that lie in [limitLo, limitHi) and read a source pixel inside
  // [0, srcSize). The map is monotonic, so trimming both ends is enough.
  void Valid(int64_t limitLo, int64_t limitHi, int32_t srcSize, int32_t& lo, int32_t& hi) const {
    int64_t a = std::max(first, limitLo) - first, b = std::min(first + n, limitHi) - first;
    auto inside = [&](int64_t i) { const int64_t s = SourceAt(i); return s >= 0 && s < srcSize; };
    if (Identity()) {
      a = std::max(a, -srcFirst);
      b = std::min(b, int64_t(srcSize) - srcFirst);
    } else {
      while (a < b && !inside(a)) ++a;
      while (b > a && !inside(b - 1)) --b;
    }
    lo = int32_t(first + a);
    hi = int32_t(first + std::max(a, b));
  }
};

}  // namespace

void FillRect(Bitmap& dst, const Rect& r, TColor color) {
  const ColorRow row(color, dst.Width());
  ForEachClippedSpan(dst, r, [&](int32_t y, int32_t x0, int32_t x1) { row.Fill(dst.Row(y) + size_t(x0) * 3, x1 - x0); });
}

void Draw(Bitmap& dst, int32_t x, int32_t y, const Bitmap& src) {
  StretchBlt(dst, x, y, src.Width(), src.Height(), src, 0, 0, src.Width(), src.Height());
}

void DrawTransparent(Bitmap& dst, int32_t x, int32_t y, const Bitmap& src, TColor transparent) {
  const SourceView view = ViewSource(dst, src, src.Bounds());
  ForEachClippedSpan(dst, {x, y, x + src.Width(), y + src.Height()}, [&](int32_t row, int32_t x0, int32_t x1) {
    CopyUnlessKey(dst.Row(row) + size_t(x0) * 3, view.Pixel(x0 - x, row - y), x1 - x0, transparent);
  });
}

namespace {

void Stretch(Bitmap& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Bitmap& src, int32_t sx, int32_t sy,
             int32_t sw, int32_t sh, bool stream) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || src.Empty() || dst.Empty()) return;
  const AxisMap mx(dx, dw, sx, sw), my(dy, dh, sy, sh);
  Rect area;
  mx.Valid(0, dst.Width(), src.Width(), area.Left, area.Right);
  my.Valid(0, dst.Height(), src.Height(), area.Top, area.Bottom);
  if (IsRectEmpty(area)) return;

  // The source part that is read: the mapped range of the valid destination pixels.
  auto srcRange = [](const AxisMap& m, int32_t lo, int32_t hi, int32_t& a, int32_t& b) {
    const int64_t s0 = m.SourceAt(lo - m.first), s1 = m.SourceAt(hi - 1 - m.first);
    a = int32_t(std::min(s0, s1));
    b = int32_t(std::max(s0, s1)) + 1;
  };
  Rect needed;
  srcRange(mx, area.Left, area.Right, needed.Left, needed.Right);
  srcRange(my, area.Top, area.Bottom, needed.Top, needed.Bottom);
  // An unscaled move within one unclipped bitmap that goes no lower needs no copy of its source:
  // each row (one span) is moved with memmove, top to bottom, before a row below it is written.
  if (&dst == &src && !dst.Clip() && mx.Identity() && my.Identity() && needed.Top >= area.Top) {
    const int32_t srcX0 = int32_t(mx.SourceAt(area.Left - mx.first));
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      std::memmove(dst.Row(y) + size_t(area.Left) * 3, dst.Row(int32_t(my.SourceAt(y - my.first))) + size_t(srcX0) * 3,
                   size_t(RectWidth(area)) * 3);
    return;
  }
  const SourceView view = ViewSource(dst, src, needed);

  const bool identityX = mx.Identity();
  const int32_t srcX0 = int32_t(mx.SourceAt(area.Left - mx.first));  // used when identityX
  // Byte offsets of each destination column's source pixel from the view's row start.
  thread_local RowGather columns;
  if (!identityX)
    columns.Plan(RectWidth(area), 0, view.width * 3, [&](int32_t* offsets) {
      const int64_t i0 = area.Left - mx.first;
      mx.ForEachSource(i0, area.Right - mx.first,
                       [&](int64_t i, int64_t s) { offsets[i - i0] = int32_t(s - view.originX) * 3; });
    });

  // A row that reads the same source row as the row above, over columns that row wrote in one
  // span, copies that row (enlarging repeats rows).
  int32_t lastY = -2, lastSrcY = -1, lastX0 = 0, lastX1 = 0;
  bool lastSplit = false;
  ForEachClippedSpan(dst, area, [&](int32_t y, int32_t x0, int32_t x1) {
    const int32_t srcY = int32_t(my.SourceAt(y - my.first));
    uint8_t* d = dst.Row(y) + size_t(x0) * 3;
    if (y == lastY + 1 && srcY == lastSrcY && !lastSplit && x0 >= lastX0 && x1 <= lastX1) {
      std::memcpy(d, dst.Row(y - 1) + size_t(x0) * 3, size_t(x1 - x0) * 3);
    } else if (identityX) {
      const size_t bytes = size_t(x1 - x0) * 3;
      if (stream && bytes >= kStreamBytes)
        StreamBytes(d, view.Pixel(srcX0 + (x0 - area.Left), srcY), bytes);
      else
        std::memcpy(d, view.Pixel(srcX0 + (x0 - area.Left), srcY), bytes);
    } else {
      columns.Copy(dst.Row(y) + size_t(area.Left) * 3, view.Pixel(view.originX, srcY), x0 - area.Left, x1 - area.Left);
    }
    if (y == lastY) {
      lastSplit = true;
    } else {
      lastY = y;
      lastSrcY = srcY;
      lastX0 = x0;
      lastX1 = x1;
      lastSplit = false;
    }
  });
  if (stream) _mm_sfence();
}

}  // namespace

void StretchBlt(Bitmap& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Bitmap& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh) {
  Stretch(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, false);
}

void CopyRect(Bitmap& dst, const Rect& d, const Bitmap& src, const Rect& s) {
  StretchBlt(dst, d.Left, d.Top, RectWidth(d), RectHeight(d), src, s.Left, s.Top, RectWidth(s), RectHeight(s));
}

void CopyRectStreaming(Bitmap& dst, const Rect& d, const Bitmap& src, const Rect& s) {
  Stretch(dst, d.Left, d.Top, RectWidth(d), RectHeight(d), src, s.Left, s.Top, RectWidth(s), RectHeight(s), true);
}

void StretchDraw(Bitmap& dst, const Rect& d, const Bitmap& src) { CopyRect(dst, d, src, src.Bounds()); }

void FillPattern(Bitmap& dst, const Rect& r, const Bitmap& pattern) {
  if (pattern.Empty()) return;
  if (&pattern == &dst) {
    const Bitmap copy(pattern);
    FillPattern(dst, r, copy);
    return;
  }
  const int32_t pw = pattern.Width(), ph = pattern.Height();
  ForEachClippedSpan(dst, r, [&](int32_t y, int32_t x0, int32_t x1) {
    const uint8_t* prow = pattern.Row(y % ph);
    uint8_t* d = dst.Row(y) + size_t(x0) * 3;
    int32_t px = x0 % pw;
    for (int32_t x = x0; x < x1;) {
      const int32_t n = std::min(pw - px, x1 - x);
      std::memcpy(d, prow + size_t(px) * 3, size_t(n) * 3);
      d += size_t(n) * 3;
      x += n;
      px = 0;
    }
  });
}

}  // namespace tarnix

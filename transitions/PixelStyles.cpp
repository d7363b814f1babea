#include "transitions/PixelStyles.h"

// GCC 12 warns wrongly (-Wmaybe-uninitialized) inside its own AVX-512 headers, about the
// undefined vectors their intrinsics start from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {

namespace {

// One row of the cross-fade, byte by byte, with the multipliers of the two weights.
void BlendRow(uint8_t* d, const uint8_t* b, const uint8_t* s, size_t n, uint16_t keep, uint16_t take) {
  for (size_t i = 0; i < n; ++i) d[i] = uint8_t(Weigh(b[i], keep) + Weigh(s[i], take));
}

// Sixty-four bytes a step, each weighed by one multiplication in a 16-bit lane: the even bytes low
// in their lanes, whose results are the high halves of the products, the odd bytes high in theirs,
// whose results (times 256) are the high bytes of the high halves. The two weighed bytes of a lane
// add up to at most 255 and never carry into the other byte. The row's end is loaded and stored
// through a byte mask.
__attribute__((target("avx512f,avx512bw"))) void BlendRow64(uint8_t* d, const uint8_t* b, const uint8_t* s, size_t n,
                                                            uint16_t keep, uint16_t take) {
  const __m512i mkeep = _mm512_set1_epi16(int16_t(keep)), mtake = _mm512_set1_epi16(int16_t(take));
  const __m512i low = _mm512_set1_epi16(0x00FF), high = _mm512_set1_epi16(int16_t(0xFF00));
  for (size_t i = 0; i < n; i += 64) {
    const __mmask64 m = n - i >= 64 ? ~__mmask64(0) : (__mmask64(1) << (n - i)) - 1;
    const __m512i vb = _mm512_maskz_loadu_epi8(m, b + i), vs = _mm512_maskz_loadu_epi8(m, s + i);
    const __m512i even = _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_and_si512(vb, low), mkeep),
                                          _mm512_mulhi_epu16(_mm512_and_si512(vs, low), mtake));
    const __m512i odd =
        _mm512_add_epi16(_mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(vb, high), mkeep), high),
                         _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(vs, high), mtake), high));
    _mm512_mask_storeu_epi8(d + i, m, _mm512_or_si512(even, odd));
  }
}

// Thirty-two bytes weighed as BlendRow64 weighs them.
__attribute__((target("avx2"))) inline __m256i Blend32(const uint8_t* b, const uint8_t* s, __m256i keep, __m256i take) {
  const __m256i low = _mm256_set1_epi16(0x00FF), high = _mm256_set1_epi16(int16_t(0xFF00));
  const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i even = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(vb, low), keep),
                                        _mm256_mulhi_epu16(_mm256_and_si256(vs, low), take));
  const __m256i odd =
      _mm256_add_epi16(_mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(vb, high), keep), high),
                       _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(vs, high), take), high));
  return _mm256_or_si256(even, odd);
}

// The same thirty-two bytes a step; the row's last bytes go one by one.
__attribute__((target("avx2"))) void BlendRow32(uint8_t* d, const uint8_t* b, const uint8_t* s, size_t n,
                                                uint16_t keep, uint16_t take) {
  const __m256i mkeep = _mm256_set1_epi16(int16_t(keep)), mtake = _mm256_set1_epi16(int16_t(take));
  size_t i = 0;
  for (; n - i >= 32; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Blend32(b + i, s + i, mkeep, mtake));
  BlendRow(d + i, b + i, s + i, n - i, keep, take);
}

// A row blended into d and, with streaming stores that neither read shown's memory first nor keep
// it in the cache, into shown too: the bytes before shown's first 32-byte boundary and after its
// last go through BlendRow and a copy.
__attribute__((target("avx2"))) void BlendRowShown32(uint8_t* d, uint8_t* shown, const uint8_t* b, const uint8_t* s,
                                                     size_t n, uint16_t keep, uint16_t take) {
  const __m256i mkeep = _mm256_set1_epi16(int16_t(keep)), mtake = _mm256_set1_epi16(int16_t(take));
  auto bytewise = [&](size_t from, size_t count) {
    BlendRow(d + from, b + from, s + from, count, keep, take);
    std::memcpy(shown + from, d + from, count);
  };
  size_t i = std::min(n, (32 - (reinterpret_cast<uintptr_t>(shown) & 31)) & 31);
  bytewise(0, i);
  for (; n - i >= 32; i += 32) {
    const __m256i v = Blend32(b + i, s + i, mkeep, mtake);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(shown + i), v);
  }
  bytewise(i, n - i);
}

}  // namespace

void BlendBitmaps(Bitmap& frame, const Bitmap& base, const Bitmap& picture, int32_t p, Bitmap* shown, Point at) {
  const uint16_t keep = uint16_t(100 - p), take = uint16_t(p);
  const size_t bytes = size_t(frame.Width()) * 3;
  auto shownRow = [&](int32_t y) { return shown->Row(at.Y + y) + size_t(at.X) * 3; };
  // The ends are copies (and a weight of 100 has no multiplier).
  if (keep == 0 || take == 0) {
    const Bitmap& from = keep == 0 ? picture : base;
    for (int32_t y = 0; y < frame.Height(); ++y) {
      if (&from != &frame) std::memcpy(frame.Row(y), from.Row(y), bytes);
      if (shown) std::memcpy(shownRow(y), from.Row(y), bytes);
    }
    return;
  }
  const uint16_t keepBy = WeightMultiplier(keep), takeBy = WeightMultiplier(take);
  const SimdLevel level = CurrentSimdLevel();
  if (shown && level != SimdLevel::Scalar) {
    // Memory, not arithmetic, limits this pass: the 256-bit kernel serves every vector level.
    for (int32_t y = 0; y < frame.Height(); ++y)
      BlendRowShown32(frame.Row(y), shownRow(y), base.Row(y), picture.Row(y), bytes, keepBy, takeBy);
    _mm_sfence();
    return;
  }
  const auto row = level == SimdLevel::Avx512 ? BlendRow64 : level == SimdLevel::Avx2 ? BlendRow32 : BlendRow;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    row(frame.Row(y), base.Row(y), picture.Row(y), bytes, keepBy, takeBy);
    if (shown) std::memcpy(shownRow(y), frame.Row(y), bytes);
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

// The walk, one pixel at a time.
void RotateRows(Bitmap& frame, const Bitmap& base, const Bitmap& picture, Point pivot, double c, double s) {
  const int32_t W = frame.Width(), H = frame.Height();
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


// The columns [first, last) of row dy (relative to the pivot) outside which no frame pixel can
// find a picture pixel: a coordinate a + slope x rounds into [0, size) only where it lies in
// [-0.5, size - 0.5]; two pixels of margin cover every rounding of the bounds.
std::pair<int32_t, int32_t> PictureColumns(int32_t W, int32_t H, Point pivot, double c, double s, double dy) {
  double lo = -pivot.X - 2.0, hi = double(W) - pivot.X + 2.0;  // x - px
  auto narrow = [&](double a, double slope, int32_t size) {
    // a + slope (x - px) must lie in [-2, size + 1] (picture coordinates relative to the pivot
    // moved back by the pivot), a band of the line.
    const double bottom = -2.0 - a, top = double(size) + 1.0 - a;
    if (slope == 0) {
      if (bottom > 0 || top < 0) hi = lo;
      return;
    }
    const double x0 = bottom / slope, x1 = top / slope;
    lo = std::max(lo, std::min(x0, x1));
    hi = std::min(hi, std::max(x0, x1));
  };
  narrow(double(pivot.X) - dy * s, c, W);  // sx = px + (x - px) c - dy s
  narrow(double(pivot.Y) + dy * c, s, H);  // sy = py + (x - px) s + dy c
  if (!(lo < hi)) return {0, 0};
  const int32_t first = int32_t(std::clamp(std::floor(lo) + pivot.X, 0.0, double(W)));
  const int32_t last = int32_t(std::clamp(std::ceil(hi) + pivot.X + 1, 0.0, double(W)));
  return {first, std::max(first, last)};
}

// One turn as the vector kernels draw it: row y's columns [x0, x1), all within the columns that
// may find a picture pixel.
struct Turn {
  Bitmap& frame;
  const Bitmap& base;
  const Bitmap& picture;
  Point pivot;
  double c, s;
};
using TurnSpan = void (*)(const Turn& t, int32_t y, int32_t x0, int32_t x1);

// The frame drawn in tiles of rows and columns. A row of the frame crosses the picture along a
// slanted line, so that row by row every pixel would be read from a different picture row; the
// pixels one tile reads lie close together and stay in the cache while it is drawn. The columns of
// each row are counted from its first column that may find a picture pixel, so that only a row's
// last step is shorter than the kernel's width. Outside those columns a row keeps base's pixels.
void TurnInTiles(const Turn& t, TurnSpan span, TurnedColumns* turned) {
  constexpr int32_t kRows = 128, kColumns = 512;
  const int32_t W = t.frame.Width(), H = t.frame.Height();
  // Where the frame may differ from base before this turn: the columns the turn before drew, or
  // every column.
  const bool known = turned && turned->size() == size_t(H);
  if (turned && !known) turned->assign(size_t(H), {0, W});
  std::pair<int32_t, int32_t> columns[kRows];
  for (int32_t top = 0; top < H; top += kRows) {
    const int32_t rows = std::min(kRows, H - top);
    int32_t widest = 0;
    for (int32_t i = 0; i < rows; ++i) {
      const int32_t y = top + i;
      const auto [first, last] = columns[i] = PictureColumns(W, H, t.pivot, t.c, t.s, double(y - t.pivot.Y));
      uint8_t* d = t.frame.Row(y);
      const uint8_t* b = t.base.Row(y);
      if (b != d) {
        const auto [from, to] = known ? (*turned)[size_t(y)] : std::pair{0, W};
        if (from < first) std::memcpy(d + size_t(from) * 3, b + size_t(from) * 3, size_t(std::min(to, first) - from) * 3);
        const int32_t after = std::max(from, last);
        if (after < to) std::memcpy(d + size_t(after) * 3, b + size_t(after) * 3, size_t(to - after) * 3);
      }
      if (turned) (*turned)[size_t(y)] = {first, last};
      widest = std::max(widest, last - first);
    }
    for (int32_t from = 0; from < widest; from += kColumns)
      for (int32_t i = 0; i < rows; ++i) {
        const int32_t x0 = columns[i].first + from, x1 = std::min(x0 + kColumns, columns[i].second);
        if (x0 < x1) span(t, top + i, x0, x1);
      }
  }
}

// Sixteen doubles rounded to the nearest integer, halves to even, as sixteen integers.
__attribute__((target("avx512f"))) inline __m512i RoundedPair(__m512d a, __m512d b) {
  constexpr int kRound = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256i lo = _mm512_cvtpd_epi32(_mm512_roundscale_pd(a, kRound));
  const __m256i hi = _mm512_cvtpd_epi32(_mm512_roundscale_pd(b, kRound));
  return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

// Sixteen pixels a step with the rule's own double products, rounded halves to even by the
// processor: no walk and no tie to watch. The picture's pixels are gathered as 4 bytes each (the
// bitmap's tail slack covers the last one), packed to 48 bytes with one byte permute and blended
// with base's bytes where the source lies outside the picture; loads and stores are masked to the
// span, so a step never touches pixels past its end.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void TurnSpan64(const Turn& t, int32_t y, int32_t x0,
                                                                      int32_t x1) {
  alignas(64) static constexpr uint8_t kPack[64] = {0,  1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20,
                                                    21, 22, 24, 25, 26, 28, 29, 30, 32, 33, 34, 36, 37, 38, 40, 41,
                                                    42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57, 58, 60, 61, 62};
  const __m512i packing = _mm512_load_si512(kPack);
  const __m512d vc = _mm512_set1_pd(t.c), vs = _mm512_set1_pd(t.s);
  const __m512i width = _mm512_set1_epi32(t.frame.Width()), height = _mm512_set1_epi32(t.frame.Height());
  const __m512i pivotX = _mm512_set1_epi32(t.pivot.X), pivotY = _mm512_set1_epi32(t.pivot.Y);
  const __m512i stride = _mm512_set1_epi32(int32_t(t.picture.Stride())), three = _mm512_set1_epi32(3);
  const __m512d lanes = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7), eight = _mm512_set1_pd(8);
  const uint8_t* const pixels = t.picture.Row(0);
  const double dy = double(y - t.pivot.Y);
  const __m512d dys = _mm512_set1_pd(dy * t.s), dyc = _mm512_set1_pd(dy * t.c);
  uint8_t* d = t.frame.Row(y);
  const uint8_t* b = t.base.Row(y);
  for (int32_t x = x0; x < x1; x += 16) {
    const int32_t n = x1 - x < 16 ? x1 - x : 16;
    const __m512d dx0 = _mm512_add_pd(_mm512_set1_pd(double(x - t.pivot.X)), lanes);
    const __m512d dx1 = _mm512_add_pd(dx0, eight);
    const __m512i sx = _mm512_add_epi32(
        pivotX, RoundedPair(_mm512_sub_pd(_mm512_mul_pd(dx0, vc), dys), _mm512_sub_pd(_mm512_mul_pd(dx1, vc), dys)));
    const __m512i sy = _mm512_add_epi32(
        pivotY, RoundedPair(_mm512_add_pd(_mm512_mul_pd(dx0, vs), dyc), _mm512_add_pd(_mm512_mul_pd(dx1, vs), dyc)));
    const __mmask16 valid = __mmask16((1u << n) - 1);
    const __mmask16 inside = _mm512_mask_cmplt_epu32_mask(_mm512_mask_cmplt_epu32_mask(valid, sx, width), sy, height);
    const __mmask64 bytes = (uint64_t(1) << (3 * n)) - 1;
    if (inside == 0) {
      if (b != d) _mm512_mask_storeu_epi8(d + size_t(x) * 3, bytes, _mm512_maskz_loadu_epi8(bytes, b + size_t(x) * 3));
      continue;
    }
    const __m512i offsets = _mm512_add_epi32(_mm512_mullo_epi32(sy, stride), _mm512_mullo_epi32(sx, three));
    const __m512i gathered = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), inside, offsets, pixels, 1);
    const __m512i taken = _mm512_permutexvar_epi8(packing, gathered);
    if (inside == valid) {  // base's pixels are not needed
      _mm512_mask_storeu_epi8(d + size_t(x) * 3, bytes, taken);
      continue;
    }
    const __m512i kept = _mm512_maskz_loadu_epi8(bytes, b + size_t(x) * 3);
    const __mmask64 pick = _mm512_movepi8_mask(_mm512_permutexvar_epi8(packing, _mm512_maskz_set1_epi32(inside, -1)));
    _mm512_mask_storeu_epi8(d + size_t(x) * 3, bytes, _mm512_mask_blend_epi8(pick, kept, taken));
  }
}

// Eight doubles of magnitude below 2^31 rounded to the nearest integer, halves to even, as eight
// integers: adding 1.5 * 2^52 leaves no fraction bits, so the addition itself rounds (the
// processor's default mode is to nearest, halves to even) and the integer is the sum's low half.
__attribute__((target("avx2"))) inline __m256i RoundedPair(__m256d a, __m256d b) {
  const __m256d magic = _mm256_set1_pd(0x1.8p52);
  const __m256 low = _mm256_shuffle_ps(_mm256_castpd_ps(_mm256_add_pd(a, magic)),
                                       _mm256_castpd_ps(_mm256_add_pd(b, magic)), _MM_SHUFFLE(2, 0, 2, 0));
  return _mm256_permute4x64_epi64(_mm256_castps_si256(low), _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight 4-byte pixels packed to their 24 bytes.
__attribute__((target("avx2"))) inline __m256i PackPixels(__m256i v) {
  const __m256i lanes = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                         0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, lanes), _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
}

// 0 <= v <= last in each lane.
__attribute__((target("avx2"))) inline __m256i Within(__m256i v, __m256i last) {
  return _mm256_cmpeq_epi32(_mm256_min_epu32(v, last), v);
}

// TurnSpan64 with eight pixels a step: the gathered 4-byte pixels are packed to 24 bytes by a
// byte shuffle in each half and a move of the halves' 12-byte results together. A step of fewer
// than eight pixels at the end of the span goes through a small buffer, so that nothing past the
// span is read or written.
__attribute__((target("avx2"))) void TurnSpan32(const Turn& t, int32_t y, int32_t x0, int32_t x1) {
  const __m256d vc = _mm256_set1_pd(t.c), vs = _mm256_set1_pd(t.s);
  const __m256i lastX = _mm256_set1_epi32(t.frame.Width() - 1), lastY = _mm256_set1_epi32(t.frame.Height() - 1);
  const __m256i pivotX = _mm256_set1_epi32(t.pivot.X), pivotY = _mm256_set1_epi32(t.pivot.Y);
  const __m256i stride = _mm256_set1_epi32(int32_t(t.picture.Stride())), three = _mm256_set1_epi32(3);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3), four = _mm256_set1_pd(4), eight = _mm256_set1_pd(8);
  const int* const pixels = reinterpret_cast<const int*>(t.picture.Row(0));
  const double dy = double(y - t.pivot.Y);
  const __m256d dys = _mm256_set1_pd(dy * t.s), dyc = _mm256_set1_pd(dy * t.c);
  uint8_t* d = t.frame.Row(y);
  const uint8_t* b = t.base.Row(y);
  __m256d dx0 = _mm256_add_pd(_mm256_set1_pd(double(x0 - t.pivot.X)), lanes);
  for (int32_t x = x0; x < x1; x += 8, dx0 = _mm256_add_pd(dx0, eight)) {
    const int32_t n = x1 - x < 8 ? x1 - x : 8;
    const size_t bytes = size_t(n) * 3;
    uint8_t* out = d + size_t(x) * 3;
    const uint8_t* kept = b + size_t(x) * 3;
    const __m256d dx1 = _mm256_add_pd(dx0, four);
    const __m256i sx = _mm256_add_epi32(
        pivotX, RoundedPair(_mm256_sub_pd(_mm256_mul_pd(dx0, vc), dys), _mm256_sub_pd(_mm256_mul_pd(dx1, vc), dys)));
    const __m256i sy = _mm256_add_epi32(
        pivotY, RoundedPair(_mm256_add_pd(_mm256_mul_pd(dx0, vs), dyc), _mm256_add_pd(_mm256_mul_pd(dx1, vs), dyc)));
    __m256i inside = _mm256_and_si256(Within(sx, lastX), Within(sy, lastY));
    if (n < 8) inside = _mm256_and_si256(inside, _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lane));
    const int insideBits = _mm256_movemask_ps(_mm256_castsi256_ps(inside));
    if (insideBits == 0) {
      if (b != d) std::memcpy(out, kept, bytes);
      continue;
    }
    const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(sy, stride), _mm256_mullo_epi32(sx, three));
    __m256i taken = PackPixels(_mm256_mask_i32gather_epi32(_mm256_setzero_si256(), pixels, offsets, inside, 1));
    if (insideBits != (1 << n) - 1) {  // base's pixels where the source lies outside the picture
      alignas(32) uint8_t buffer[32];
      std::memcpy(buffer, kept, bytes);
      taken = _mm256_blendv_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(buffer)), taken, PackPixels(inside));
    }
    if (n == 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(taken));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(taken, 1));
    } else {
      alignas(32) uint8_t buffer[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(buffer), taken);
      std::memcpy(out, buffer, bytes);
    }
  }
}

}  // namespace

void RotateBitmap(Bitmap& frame, const Bitmap& base, const Bitmap& picture, Point pivot, double angle,
                  TurnedColumns* columns) {
  const double c = std::cos(angle), s = std::sin(angle);
  const SimdLevel level = CurrentSimdLevel();
  // Drawn in place, the frame is base wherever the turn does not draw.
  if (&base == &frame) columns = nullptr;
  if (level == SimdLevel::Avx512) {
    TurnInTiles({frame, base, picture, pivot, c, s}, TurnSpan64, columns);
  } else if (level == SimdLevel::Avx2) {
    TurnInTiles({frame, base, picture, pivot, c, s}, TurnSpan32, columns);
  } else {
    RotateRows(frame, base, picture, pivot, c, s);  // draws base outside its columns itself
    if (columns) columns->clear();
  }
}

}  // namespace tarnix

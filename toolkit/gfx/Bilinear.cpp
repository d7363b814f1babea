/*
 * Resamples a source rectangle to a whole bitmap in fixed point, with positions and weights in
 * 1/256 pixel. Draw plans the column offsets and weights once, then for each row blends two source
 * rows vertically, gathers the left and right neighbours and blends those horizontally. Both
 * blends go through LerpAny, which picks a kernel by the current SIMD level and finishes leftover
 * bytes in scalar code. The scaler's buffers are overwritten by each call, so one object must not
 * draw on two threads at once.
 */
#include "toolkit/gfx/Bilinear.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {

namespace {

// Adding 128 rounds to nearest. Weights stop at 255, so b may not quite be reached: a = 0, b =
// 255, w = 255 gives 65153 >> 8 = 254.
inline uint8_t Lerp(uint32_t a, uint32_t b, uint32_t w) { return uint8_t((a * (256 - w) + b * w + 128) >> 8); }

// The sums stay within 16 bits: 255 * 256 + 128 < 65536.
__attribute__((target("avx2"))) inline __m256i Lerp16x16(__m256i a, __m256i b, __m256i wa, __m256i wb) {
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb));
  // The shift must be logical, since an arithmetic one would take sums above 32767 as negative.
  return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Bytes widen to 16-bit lanes within each 128-bit half and pack back the same way, so the order holds.
__attribute__((target("avx2"))) size_t LerpAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* w,
                                                uint8_t one, size_t n) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i vw = w ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i)) : _mm256_set1_epi8(char(one));
    const __m256i wlo = _mm256_unpacklo_epi8(vw, zero), whi = _mm256_unpackhi_epi8(vw, zero);
    const __m256i lo = Lerp16x16(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero),
                                 _mm256_sub_epi16(full, wlo), wlo);
    const __m256i hi = Lerp16x16(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero),
                                 _mm256_sub_epi16(full, whi), whi);
    // Each lane holds at most 255, so the saturating pack changes no value.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i Lerp32x16(__m512i a, __m512i b, __m512i wa, __m512i wb) {
  const __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(a, wa), _mm512_mullo_epi16(b, wb));
  return _mm512_srli_epi16(_mm512_add_epi16(sum, _mm512_set1_epi16(128)), 8);
}

// The last step loads and stores only the bytes that remain, so no scalar tail is left.
__attribute__((target("avx512f,avx512bw"))) size_t LerpAvx512(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                                              const uint8_t* w, uint8_t one, size_t n) {
  const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi16(256), same = _mm512_set1_epi8(char(one));
  for (size_t i = 0; i < n; i += 64) {
    // A shift by 64 would be undefined, so full blocks get the all-ones mask separately; with 5
    // bytes left the mask is (1 << 5) - 1 = 0x1F, and masked-off bytes are neither read nor
    // written.
    const __mmask64 m = n - i >= 64 ? ~__mmask64(0) : (__mmask64(1) << (n - i)) - 1;
    const __m512i va = _mm512_maskz_loadu_epi8(m, a + i), vb = _mm512_maskz_loadu_epi8(m, b + i);
    const __m512i vw = w ? _mm512_maskz_loadu_epi8(m, w + i) : same;
    const __m512i wlo = _mm512_unpacklo_epi8(vw, zero), whi = _mm512_unpackhi_epi8(vw, zero);
    const __m512i lo = Lerp32x16(_mm512_unpacklo_epi8(va, zero), _mm512_unpacklo_epi8(vb, zero),
                                 _mm512_sub_epi16(full, wlo), wlo);
    const __m512i hi = Lerp32x16(_mm512_unpackhi_epi8(va, zero), _mm512_unpackhi_epi8(vb, zero),
                                 _mm512_sub_epi16(full, whi), whi);
    _mm512_mask_storeu_epi8(out + i, m, _mm512_packus_epi16(lo, hi));
  }
  return n;
}

// w null: every byte takes the weight `one`.
void LerpAny(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* w, uint8_t one, size_t n) {
  // Each kernel returns how many bytes it finished and the scalar loops go on from there: for n =
  // 70 the AVX2 kernel returns 64, the AVX-512 one 70.
  size_t i = 0;
  switch (CurrentSimdLevel()) {
    case SimdLevel::Avx512: i = LerpAvx512(out, a, b, w, one, n); break;
    case SimdLevel::Avx2: i = LerpAvx2(out, a, b, w, one, n); break;
    case SimdLevel::Ssse3:
    case SimdLevel::Scalar: break;
  }
  if (w)
    for (; i < n; ++i) out[i] = Lerp(a[i], b[i], w[i]);
  else
    for (; i < n; ++i) out[i] = Lerp(a[i], b[i], one);
}

// Where the centre of destination pixel i of n falls among the source pixels, in 1/256 pixel,
// kept within the first and the last source pixel.
int64_t SourceAt(double from, double extent, int32_t n, int32_t i, int32_t sourcePixels) {
  // The two halves match pixel centres instead of corners: shrinking 4 pixels to 2 puts pixel 0 at
  // 0.5, or 128 in 1/256 pixel, which mixes source pixels 0 and 1 equally.
  const double s = from + (i + 0.5) * extent / n - 0.5;
  return std::clamp<int64_t>(int64_t(std::floor(s * 256)), 0, int64_t(sourcePixels - 1) * 256);
}

}  // namespace

void LerpBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, uint8_t w, size_t n) { LerpAny(out, a, b, nullptr, w, n); }

void LerpBytesEach(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* w, size_t n) {
  LerpAny(out, a, b, w, 0, n);
}

void BilinearScaler::Draw(Bitmap& dst, const Bitmap& src, const SourceRect& from) {
  const int32_t w = dst.Width(), h = dst.Height(), sw = src.Width(), sh = src.Height();
  // Written as !(x > 0) so that a NaN size is refused too.
  if (dst.Empty() || src.Empty() || !(from.Width > 0) || !(from.Height > 0)) return;
  // The source columns the row mixes cover: from the first left neighbour to the last right one.
  const int32_t lo = int32_t(SourceAt(from.Left, from.Width, w, 0, sw) >> 8);
  // hi is one past the last column: with sw = 4 and a last left neighbour of 3, the right one is
  // held at 3 and hi becomes 4.
  const int32_t hi = std::min(int32_t(SourceAt(from.Left, from.Width, w, w - 1, sw) >> 8) + 1, sw - 1) + 1;
  const size_t rowBytes = size_t(w) * 3, spanBytes = size_t(hi - lo) * 3;
  weights_.resize(rowBytes);
  lefts_.resize(rowBytes);
  rights_.resize(rowBytes);
  // The gathers load 4 bytes at a pixel; like a bitmap's rows, the mixed row has a byte to spare.
  mixed_.resize(spanBytes + 1);
  auto columns = [&](int32_t* offsets, bool right) {
    for (int32_t i = 0; i < w; ++i) {
      const int64_t at = SourceAt(from.Left, from.Width, w, i, sw);
      const int32_t x = int32_t(at >> 8);
      // Offsets count bytes from column lo, because the row pointers handed to Copy start there.
      offsets[i] = ((right ? std::min(x + 1, sw - 1) : x) - lo) * 3;
      // The weight is repeated for the pixel's three bytes; the left pass alone fills it, as both
      // passes use the same positions.
      if (!right) std::fill_n(weights_.data() + size_t(i) * 3, 3, uint8_t(at & 255));
    }
  };
  left_.Plan(w, 0, int32_t(spanBytes), [&](int32_t* offsets) { columns(offsets, false); });
  right_.Plan(w, 0, int32_t(spanBytes), [&](int32_t* offsets) { columns(offsets, true); });
  for (int32_t y = 0; y < h; ++y) {
    const int64_t at = SourceAt(from.Top, from.Height, h, y, sh);
    const int32_t top = int32_t(at >> 8);
    const uint8_t share = uint8_t(at & 255);
    const uint8_t* row = src.Row(top) + size_t(lo) * 3;
    // A share of 0 would reproduce the upper row exactly, so the source row is used in place
    // without a blend.
    if (share != 0) {
      LerpBytes(mixed_.data(), row, src.Row(std::min(top + 1, sh - 1)) + size_t(lo) * 3, share, spanBytes);
      row = mixed_.data();
    }
    left_.Copy(lefts_.data(), row, 0, w);
    right_.Copy(rights_.data(), row, 0, w);
    LerpBytesEach(dst.Row(y), lefts_.data(), rights_.data(), weights_.data(), rowBytes);
  }
}

}  // namespace tarnix

#include "toolkit/gfx/KeyedCopy.h"

#include <immintrin.h>

#include <cstring>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {

namespace {

void CopyPixels(uint8_t* d, const uint8_t* s, int32_t n, const uint8_t key[3]) {
  for (int32_t i = 0; i < n; ++i, d += 3, s += 3)
    if (s[0] != key[0] || s[1] != key[1] || s[2] != key[2]) std::memcpy(d, s, 3);
}

// Five pixels a step: compare the bytes with the key, combine the three results of each pixel by
// rotating them within the pixel, and blend. The 16th byte belongs to the next pixel, which the
// next step writes again, so at least six pixels must remain.
__attribute__((target("ssse3"))) int32_t CopyBlocks16(uint8_t* d, const uint8_t* s, int32_t n, const uint8_t key[3]) {
  const __m128i keys = _mm_setr_epi8(key[0], key[1], key[2], key[0], key[1], key[2], key[0], key[1], key[2], key[0],
                                     key[1], key[2], key[0], key[1], key[2], key[0]);
  const __m128i rotate1 = _mm_setr_epi8(1, 2, 0, 4, 5, 3, 7, 8, 6, 10, 11, 9, 13, 14, 12, 15);
  const __m128i rotate2 = _mm_setr_epi8(2, 0, 1, 5, 3, 4, 8, 6, 7, 11, 9, 10, 14, 12, 13, 15);
  int32_t i = 0;
  for (; n - i >= 6; i += 5) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + size_t(i) * 3));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + size_t(i) * 3));
    const __m128i eq = _mm_cmpeq_epi8(sv, keys);
    const __m128i keep = _mm_and_si128(eq, _mm_and_si128(_mm_shuffle_epi8(eq, rotate1), _mm_shuffle_epi8(eq, rotate2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(i) * 3),
                     _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, sv)));
  }
  return i;
}

// Twenty-one pixels a step with byte masks: only the bytes of pixels to copy are loaded or stored,
// so the last step is exact.
__attribute__((target("avx512f,avx512bw"))) void CopyBlocks64(uint8_t* d, const uint8_t* s, int32_t n,
                                                             const uint8_t key[3]) {
  alignas(64) uint8_t pattern[64];
  for (int b = 0; b < 64; ++b) pattern[b] = key[b % 3];
  const __m512i keys = _mm512_load_si512(pattern);
  constexpr uint64_t kPixelStarts = 0x1249249249249249ull;  // bits 0, 3, ... 60: the first byte of each pixel
  for (int32_t i = 0; i < n; i += 21) {
    const int32_t count = n - i < 21 ? n - i : 21;
    const __mmask64 bytes = (uint64_t(1) << (count * 3)) - 1;
    const __m512i sv = _mm512_maskz_loadu_epi8(bytes, s + size_t(i) * 3);
    const uint64_t eq = _mm512_cmpeq_epi8_mask(sv, keys);
    const uint64_t keyed = eq & (eq >> 1) & (eq >> 2) & kPixelStarts;
    _mm512_mask_storeu_epi8(d + size_t(i) * 3, __mmask64(bytes & ~(keyed * 7)), sv);
  }
}

}  // namespace

void CopyUnlessKey(uint8_t* d, const uint8_t* s, int32_t n, TColor key) {
  const uint8_t bgr[3] = {GetBValue(key), GetGValue(key), GetRValue(key)};
  switch (CurrentSimdLevel()) {
    case SimdLevel::Avx512: CopyBlocks64(d, s, n, bgr); return;
    case SimdLevel::Avx2:
    case SimdLevel::Ssse3: {
      const int32_t done = CopyBlocks16(d, s, n, bgr);
      CopyPixels(d + size_t(done) * 3, s + size_t(done) * 3, n - done, bgr);
      return;
    }
    case SimdLevel::Scalar: CopyPixels(d, s, n, bgr); return;
  }
}

}  // namespace tarnix

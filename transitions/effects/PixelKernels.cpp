#include "transitions/effects/PixelKernels.h"

#include <immintrin.h>

#include <array>
#include <cstddef>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {

namespace {

constexpr uint32_t kRange = 100, kThreshold = random_math::Threshold(kRange);

void CopyPixelsOneByOne(uint32_t& state, uint8_t* dst, const uint8_t* src, int32_t n, int32_t progress) {
  for (int32_t x = 0; x < n; ++x, dst += 3, src += 3) {
    int32_t r;
    do {
      r = random_math::Take(random_math::Output(state), kRange, kThreshold);
      state = random_math::Step(state);
    } while (r < 0);
    // Chosen without a branch: which pixel is copied cannot be predicted.
    const uint8_t* from = r < progress ? src : dst;
    const uint8_t b = from[0], g = from[1], red = from[2];
    dst[0] = b;
    dst[1] = g;
    dst[2] = red;
  }
}

// For each pattern of 8 chosen pixels, the 24 byte mask that selects them (and 8 bytes of none).
const std::array<std::array<uint8_t, 32>, 256> kPixelMasks = [] {
  std::array<std::array<uint8_t, 32>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int i = 0; i < 24; ++i) masks[size_t(bits)][size_t(i)] = (bits >> (i / 3)) & 1 ? 0xFF : 0;
  return masks;
}();

// Eight draws at a time: lane i runs the generator i steps ahead, and all lanes jump 8 steps. A
// block where an output would be rejected (about one in 45 million) is drawn one by one instead,
// which keeps the sequence exact. Each block loads and stores 32 bytes for its 24, so at least
// 11 pixels must remain; returns the pixels done.
__attribute__((target("avx2"))) int32_t CopyPixelsEight(uint32_t& state, uint8_t* dst, const uint8_t* src,
                                                         int32_t n, int32_t progress) {
  constexpr random_math::Jump kJump = random_math::JumpOf(8);
  alignas(32) uint32_t first[8];
  const auto lanes = [&first](uint32_t s) {
    for (uint32_t& lane : first) {
      lane = s;
      s = random_math::Step(s);
    }
    return reinterpret_cast<const __m256i*>(first);
  };
  const __m256i jumpMul = _mm256_set1_epi32(int32_t(kJump.multiplier));
  const __m256i jumpAdd = _mm256_set1_epi32(int32_t(kJump.increment));
  const __m256i mix = _mm256_set1_epi32(277803737), four = _mm256_set1_epi32(4);
  const __m256i range = _mm256_set1_epi32(int32_t(kRange)), threshold = _mm256_set1_epi32(int32_t(kThreshold));
  const __m256i below = _mm256_set1_epi32(progress);
  __m256i s = _mm256_load_si256(lanes(state));
  int32_t x = 0;
  for (; x + 11 <= n; x += 8) {
    uint8_t* d = dst + size_t(x) * 3;
    const uint8_t* from = src + size_t(x) * 3;
    // The output permutation, then the multiply-shift to 0..99 and its rejection test.
    const __m256i word = _mm256_mullo_epi32(
        _mm256_xor_si256(_mm256_srlv_epi32(s, _mm256_add_epi32(_mm256_srli_epi32(s, 28), four)), s), mix);
    const __m256i out = _mm256_xor_si256(_mm256_srli_epi32(word, 22), word);
    // 64-bit products of the even and the odd lanes: their low halves decide the rejection,
    // their high halves are the draws.
    const __m256i even = _mm256_mul_epu32(out, range);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(out, 32), range);
    const __m256i low = _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(low, threshold), low)) != -1) {
      CopyPixelsOneByOne(state, d, from, 8, progress);
      s = _mm256_load_si256(lanes(state));
      continue;
    }
    const __m256i r = _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
    const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(below, r)));
    const __m256i mask = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kPixelMasks[size_t(bits)].data()));
    const __m256i kept = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i taken = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(kept, taken, mask));
    s = _mm256_add_epi32(_mm256_mullo_epi32(s, jumpMul), jumpAdd);
    state = state * kJump.multiplier + kJump.increment;
  }
  return x;
}

}  // namespace

void CopyPixelsBelow(RandomDraws& draws, uint8_t* dst, const uint8_t* src, int32_t n, int32_t progress) {
  uint32_t& state = draws.State();
  const SimdLevel level = CurrentSimdLevel();
  const int32_t done = level == SimdLevel::Avx2 || level == SimdLevel::Avx512
                           ? CopyPixelsEight(state, dst, src, n, progress)
                           : 0;
  CopyPixelsOneByOne(state, dst + size_t(done) * 3, src + size_t(done) * 3, n - done, progress);
}

void SelectBytes(uint8_t* dst, const uint8_t* src, const uint8_t* mask, size_t n) {
  // A plain loop over bytes: the compiler turns it into vector code.
  for (size_t i = 0; i < n; ++i) dst[i] = uint8_t((src[i] & mask[i]) | (dst[i] & ~mask[i]));
}

ComponentBlend::ComponentBlend(const int32_t (&alpha)[3]) {
  for (int i = 0; i < kPatternBytes; ++i) pattern_[i] = alpha[i % 3];
}

void ComponentBlend::Row(uint8_t* dst, const uint8_t* src, int32_t n) const {
  const size_t bytes = size_t(n) * 3;
  size_t i = 0;
  for (; i + kPatternBytes <= bytes; i += kPatternBytes)
    for (int k = 0; k < kPatternBytes; ++k)
      dst[i + k] = uint8_t(dst[i + k] + ((pattern_[k] * (int32_t(src[i + k]) - int32_t(dst[i + k]))) >> 8));
  for (int k = 0; i < bytes; ++i, ++k)
    dst[i] = uint8_t(dst[i] + ((pattern_[k] * (int32_t(src[i]) - int32_t(dst[i]))) >> 8));
}

}  // namespace tarnix

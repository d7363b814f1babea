#include "transitions/effects/PixelKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {

namespace {

constexpr uint32_t kRange = 100, kThreshold = random_math::Threshold(kRange);

void CopyPixelsOneByOne(uint32_t& state, uint8_t* dst, const uint8_t* in, const uint8_t* out, int32_t n,
                        int32_t progress) {
  for (int32_t x = 0; x < n; ++x, dst += 3, in += 3, out += 3) {
    int32_t r;
    do {
      r = random_math::Take(random_math::Output(state), kRange, kThreshold);
      state = random_math::Step(state);
    } while (r < 0);
    // Chosen without a branch: which pixel is copied cannot be predicted.
    const uint8_t* from = r < progress ? in : out;
    const uint8_t b = from[0], g = from[1], red = from[2];
    dst[0] = b;
    dst[1] = g;
    dst[2] = red;
  }
}

// Lane j of vector g draws for pixel 16 * (j / 4) + 4 * g + j % 4 of a block of 32: packing the
// four vectors of choices into bytes interleaves them so that byte i then belongs to pixel i.
constexpr int kBlock = 32;
constexpr int LanePixel(int g, int j) { return 16 * (j / 4) + 4 * g + j % 4; }

// The byte shuffles that spread the 32 pixel choices over the block's 96 bytes, 32 at a time.
// Bytes 0..31 read the first 16 choices (in both halves), bytes 64..95 the last 16, and bytes
// 32..63 the first 16 in their lower half and the last 16 in their upper half.
const std::array<std::array<uint8_t, 32>, 3> kSpread = [] {
  std::array<std::array<uint8_t, 32>, 3> spread{};
  for (int v = 0; v < 3; ++v)
    for (int k = 0; k < 32; ++k) {
      const int byte = 32 * v + k, half = byte / 16;
      spread[size_t(v)][size_t(k)] = uint8_t(byte / 3 - (half >= 3 ? 16 : 0));
    }
  return spread;
}();

// The generator states of the block that starts at `state`, each lane at its pixel.
__attribute__((target("avx2"))) void StartLanes(uint32_t state, __m256i (&s)[4]) {
  uint32_t ahead[kBlock];
  for (uint32_t& a : ahead) {
    a = state;
    state = random_math::Step(state);
  }
  alignas(32) uint32_t lane[4][8];
  for (int g = 0; g < 4; ++g) {
    for (int j = 0; j < 8; ++j) lane[g][j] = ahead[LanePixel(g, j)];
    s[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[g]));
  }
}

// 32 draws at a time, in four vectors of eight lanes that all jump 32 steps. A block where an
// output would be rejected (about one in 1.4 million) is drawn one by one instead, which keeps
// the sequence exact. The block's 96 bytes are read and written as three whole vectors, so no
// load overlaps the previous block's store. Needs 1 <= progress; returns the pixels done.
__attribute__((target("avx2"))) int32_t CopyPixelsBlocks(uint32_t& state, uint8_t* dst, const uint8_t* in,
                                                         const uint8_t* out, int32_t n, int32_t progress) {
  constexpr random_math::Jump kJump = random_math::JumpOf(kBlock);
  __m256i s[4];
  const __m256i jumpMul = _mm256_set1_epi32(int32_t(kJump.multiplier));
  const __m256i jumpAdd = _mm256_set1_epi32(int32_t(kJump.increment));
  const __m256i mix = _mm256_set1_epi32(277803737), four = _mm256_set1_epi32(4);
  const __m256i range = _mm256_set1_epi32(int32_t(kRange)), threshold = _mm256_set1_epi32(int32_t(kThreshold));
  // A draw is below progress exactly when the output is at most ceil(progress * 2^32 / 100) - 1.
  const uint64_t bound = std::min<uint64_t>(((uint64_t(progress) << 32) + kRange - 1) / kRange - 1, 0xFFFFFFFFu);
  const __m256i last = _mm256_set1_epi32(int32_t(uint32_t(bound)));
  __m256i spread[3];
  for (int v = 0; v < 3; ++v)
    spread[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kSpread[size_t(v)].data()));
  StartLanes(state, s);
  int32_t x = 0;
  for (; x + kBlock <= n; x += kBlock) {
    const size_t at = size_t(x) * 3;
    __m256i chosen[4], lowest = _mm256_set1_epi32(-1);
    for (int g = 0; g < 4; ++g) {
      // The output permutation; the low half of output * 100 decides the rejection.
      const __m256i word = _mm256_mullo_epi32(
          _mm256_xor_si256(_mm256_srlv_epi32(s[g], _mm256_add_epi32(_mm256_srli_epi32(s[g], 28), four)), s[g]), mix);
      const __m256i output = _mm256_xor_si256(_mm256_srli_epi32(word, 22), word);
      lowest = _mm256_min_epu32(lowest, _mm256_mullo_epi32(output, range));
      chosen[g] = _mm256_cmpeq_epi32(_mm256_max_epu32(output, last), last);
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(lowest, threshold), lowest)) != -1) {
      CopyPixelsOneByOne(state, dst + at, in + at, out + at, kBlock, progress);
      StartLanes(state, s);
      continue;
    }
    const __m256i bytes = _mm256_packs_epi16(_mm256_packs_epi32(chosen[0], chosen[1]),
                                             _mm256_packs_epi32(chosen[2], chosen[3]));
    const __m256i halves[3] = {_mm256_permute4x64_epi64(bytes, 0x44), bytes, _mm256_permute4x64_epi64(bytes, 0xEE)};
    for (int v = 0; v < 3; ++v) {
      const size_t o = at + size_t(32 * v);
      const __m256i mask = _mm256_shuffle_epi8(halves[v], spread[v]);
      const __m256i kept = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + o));
      const __m256i taken = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + o));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o), _mm256_blendv_epi8(kept, taken, mask));
    }
    for (__m256i& lane : s) lane = _mm256_add_epi32(_mm256_mullo_epi32(lane, jumpMul), jumpAdd);
    state = state * kJump.multiplier + kJump.increment;
  }
  return x;
}

}  // namespace

void CopyPixelsBelow(RandomDraws& draws, uint8_t* dst, const uint8_t* in, const uint8_t* out, int32_t n,
                     int32_t progress) {
  uint32_t& state = draws.State();
  const SimdLevel level = CurrentSimdLevel();
  const int32_t done = (level == SimdLevel::Avx2 || level == SimdLevel::Avx512) && progress >= 1
                           ? CopyPixelsBlocks(state, dst, in, out, n, progress)
                           : 0;
  const size_t at = size_t(done) * 3;
  CopyPixelsOneByOne(state, dst + at, in + at, out + at, n - done, progress);
}

ComponentBlend::ComponentBlend(const int32_t (&alpha)[3]) {
  for (int i = 0; i < kPatternBytes; ++i) pattern_[i] = alpha[i % 3];
  for (int i = 0; i < kBlockBytes; ++i) doubled_[i] = int16_t(2 * alpha[i % 3]);
}

namespace {

// Plain loops the compiler turns into vector code; inlined apart for `from` being dst itself, so
// that no overlap check sends that case to scalar code.
inline void BlendRow(uint8_t* dst, const uint8_t* from, const uint8_t* src, size_t bytes, const int32_t* pattern,
                     size_t patternBytes) {
  size_t i = 0;
  for (; i + patternBytes <= bytes; i += patternBytes)
    for (size_t k = 0; k < patternBytes; ++k)
      dst[i + k] = uint8_t(from[i + k] + ((pattern[k] * (int32_t(src[i + k]) - int32_t(from[i + k]))) >> 8));
  for (size_t k = 0; i < bytes; ++i, ++k)
    dst[i] = uint8_t(from[i] + ((pattern[k] * (int32_t(src[i]) - int32_t(from[i]))) >> 8));
}

__attribute__((target("avx2"))) inline __m256i BlendLanes(__m256i from, __m256i src, __m256i alpha) {
  return _mm256_add_epi16(from, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(src, from), 7), alpha));
}

// 96 bytes (32 pixels, whole periods of the pattern) a step, in 16-bit lanes: floor(alpha * d / 256)
// for d = src - from is the high half of (d * 128) * (alpha * 2), whose factors fit 16 bits for
// every d in -255..255 and alpha in 0..256. Returns the bytes done.
__attribute__((target("avx2"))) size_t BlendBlocks(uint8_t* dst, const uint8_t* from, const uint8_t* src,
                                                  size_t bytes, const int16_t* doubled) {
  __m256i alpha[6];
  for (int k = 0; k < 6; ++k) alpha[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(doubled + 16 * k));
  size_t i = 0;
  for (; i + 96 <= bytes; i += 96)
    for (int v = 0; v < 3; ++v) {
      const size_t o = i + size_t(32 * v);
      const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + o));
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + o));
      const __m256i low = BlendLanes(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(f)),
                                     _mm256_cvtepu8_epi16(_mm256_castsi256_si128(s)), alpha[2 * v]);
      const __m256i high = BlendLanes(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(f, 1)),
                                      _mm256_cvtepu8_epi16(_mm256_extracti128_si256(s, 1)), alpha[2 * v + 1]);
      // The pack interleaves the halves' 8-byte quarters; the permute puts them back in order.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + o),
                          _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
    }
  return i;
}

}  // namespace

void ComponentBlend::Row(uint8_t* dst, const uint8_t* from, const uint8_t* src, int32_t n) const {
  const size_t bytes = size_t(n) * 3;
  const SimdLevel level = CurrentSimdLevel();
  const size_t done =
      level == SimdLevel::Avx2 || level == SimdLevel::Avx512 ? BlendBlocks(dst, from, src, bytes, doubled_) : 0;
  // The rest starts on a pixel, at the pattern's first byte.
  if (from == dst)
    BlendRow(dst + done, dst + done, src + done, bytes - done, pattern_, kPatternBytes);
  else
    BlendRow(dst + done, from + done, src + done, bytes - done, pattern_, kPatternBytes);
}

}  // namespace tarnix

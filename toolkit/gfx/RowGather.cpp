#include "toolkit/gfx/RowGather.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace tarnix {

namespace {

using Chunk = RowGather::Chunk;

// Copies n pixels gathered through byte offsets: 4-byte loads and stores, the last pixel exactly.
void GatherPixels(uint8_t* d, const uint8_t* s, const int32_t* offsets, int32_t n) {
  if (n <= 0) return;
  for (int32_t k = 0; k < n - 1; ++k) {
    uint32_t v;
    std::memcpy(&v, s + offsets[k], 4);
    std::memcpy(d + size_t(k) * 3, &v, 4);
  }
  std::memcpy(d + size_t(n - 1) * 3, s + offsets[n - 1], 3);
}

// A chunk's store writes a whole window, of which the bytes after its own columns are rewritten by
// the chunks that follow.
__attribute__((target("ssse3"))) void Shuffle128(uint8_t* d, const uint8_t* s, const Chunk* c, const Chunk* end,
                                                 const uint8_t* mask) {
  for (; c != end; ++c, mask += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c->src));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c->dst), _mm_shuffle_epi8(v, m));
  }
}

// Two chunks at a time, one in each half of the register.
__attribute__((target("avx2"))) void Shuffle256(uint8_t* d, const uint8_t* s, const Chunk* c, const Chunk* end,
                                                const uint8_t* mask) {
  for (; end - c >= 2; c += 2, mask += 32) {
    const __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + c[1].src),
                                          reinterpret_cast<const __m128i*>(s + c[0].src));
    const __m256i r = _mm256_shuffle_epi8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c[0].dst), _mm256_castsi256_si128(r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c[1].dst), _mm256_extracti128_si256(r, 1));
  }
  if (c != end) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c->src));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c->dst), _mm_shuffle_epi8(v, m));
  }
}

// Whole 64-byte windows: up to 21 pixels a chunk.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void Permute512(uint8_t* d, const uint8_t* s, const Chunk* c,
                                                                       const Chunk* end, const uint8_t* mask) {
  for (; c != end; ++c, mask += 64) {
    const __m512i v = _mm512_loadu_si512(s + c->src);
    // The zero-masked form with every lane selected: the plain one trips a false uninitialised warning.
    _mm512_storeu_si512(d + c->dst, _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_loadu_si512(mask), v));
  }
}

// The bytes a chunk's source window and store cover.
int32_t WindowOf(SimdLevel level) { return level == SimdLevel::Avx512 ? 64 : level == SimdLevel::Scalar ? 0 : 16; }

}  // namespace

void RowGather::BuildChunks(int32_t readLo, int32_t readHi) {
  chunks_.clear();
  masks_.clear();
  level_ = CurrentSimdLevel();
  // A source narrower than the window takes the 16-byte one (every 64-byte level has 32), or none.
  if (level_ == SimdLevel::Avx512 && readHi - readLo < 64) level_ = SimdLevel::Avx2;
  if (readHi - readLo < 16) level_ = SimdLevel::Scalar;
  window_ = WindowOf(level_);
  maxColumns_ = (window_ - 1) / 3;  // the whole pixels a store holds
  if (level_ == SimdLevel::Scalar) return;
  const int32_t n = int32_t(offsets_.size());
  for (int32_t i = 0; i < n;) {
    // Take columns while their source pixels stay within one window.
    int32_t lo = offsets_[size_t(i)], hi = lo + 3, k = 1;
    for (; k < maxColumns_ && i + k < n; ++k) {
      const int32_t o = offsets_[size_t(i + k)];
      if (std::max(hi, o + 3) - std::min(lo, o) > window_) break;
      lo = std::min(lo, o);
      hi = std::max(hi, o + 3);
    }
    // Near the end of the readable bytes the window starts earlier, so it never reads past them.
    const int32_t start = std::max(readLo, std::min(lo, readHi - window_));
    chunks_.push_back({start, i * 3});
    const size_t mask = masks_.size();
    masks_.resize(mask + size_t(window_), 0x80);
    for (int32_t p = 0; p < k; ++p)
      for (int32_t b = 0; b < 3; ++b) masks_[mask + size_t(p * 3 + b)] = uint8_t(offsets_[size_t(i + p)] - start + b);
    i += k;
  }
  firstChunk_.resize(size_t(n) + 1);
  size_t c = 0;
  for (int32_t i = 0; i <= n; ++i) {
    while (c < chunks_.size() && chunks_[c].dst < i * 3) ++c;
    firstChunk_[size_t(i)] = int32_t(c);
  }
}

void RowGather::Copy(uint8_t* dstRow, const uint8_t* srcRow, int32_t i0, int32_t i1) const {
  const int32_t* offsets = offsets_.data();
  // Whole chunks whose store ends inside the span: those starting before column i1 - maxColumns_.
  if (level_ != SimdLevel::Scalar && i1 - maxColumns_ > i0) {
    const int32_t c0 = firstChunk_[size_t(i0)], c1 = firstChunk_[size_t(i1 - maxColumns_)];
    if (c0 < c1) {
      auto column = [&](int32_t c) { return size_t(c) < chunks_.size() ? chunks_[size_t(c)].dst / 3 : int32_t(offsets_.size()); };
      const int32_t from = column(c0), to = column(c1);
      GatherPixels(dstRow + size_t(i0) * 3, srcRow, offsets + i0, from - i0);
      const auto kernel = level_ == SimdLevel::Avx512 ? Permute512
                          : level_ == SimdLevel::Avx2 ? Shuffle256
                                                      : Shuffle128;
      kernel(dstRow, srcRow, chunks_.data() + c0, chunks_.data() + c1, masks_.data() + size_t(c0) * size_t(window_));
      GatherPixels(dstRow + size_t(to) * 3, srcRow, offsets + to, i1 - to);
      return;
    }
  }
  GatherPixels(dstRow + size_t(i0) * 3, srcRow, offsets + i0, i1 - i0);
}

}  // namespace tarnix

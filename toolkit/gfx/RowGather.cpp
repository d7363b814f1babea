#include "toolkit/gfx/RowGather.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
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

// The chunk kernels are compiled for the instruction sets they need and chosen at run time, so
// the program still runs on any x86-64 processor. A chunk's store writes 16 bytes, of which those
// after its own columns are rewritten by the chunks that follow.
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

bool Supported(GatherKernel kernel) {
  switch (kernel) {
    case GatherKernel::Scalar: return true;
    case GatherKernel::Shuffle128: return __builtin_cpu_supports("ssse3");
    case GatherKernel::Shuffle256: return __builtin_cpu_supports("avx2");
  }
  return false;
}

GatherKernel Fastest() {
  for (GatherKernel k : {GatherKernel::Shuffle256, GatherKernel::Shuffle128})
    if (Supported(k)) return k;
  return GatherKernel::Scalar;
}

std::atomic<GatherKernel> current{Fastest()};

constexpr int32_t kWindow = 16;   // bytes a chunk's source window and store cover
constexpr int32_t kMaxColumns = 5;  // the whole pixels a 16-byte store holds

}  // namespace

GatherKernel RowGather::Kernel() { return current.load(); }

bool RowGather::UseKernel(GatherKernel kernel) {
  if (!Supported(kernel)) return false;
  current.store(kernel);
  return true;
}

void RowGather::BuildChunks(int32_t readLo, int32_t readHi) {
  chunks_.clear();
  masks_.clear();
  kernel_ = current.load();
  const int32_t n = int32_t(offsets_.size());
  if (readHi - readLo < kWindow) kernel_ = GatherKernel::Scalar;  // no window fits in the source
  if (kernel_ == GatherKernel::Scalar) return;
  for (int32_t i = 0; i < n;) {
    // Take columns while their source pixels stay within one window.
    int32_t lo = offsets_[size_t(i)], hi = lo + 3, k = 1;
    for (; k < kMaxColumns && i + k < n; ++k) {
      const int32_t o = offsets_[size_t(i + k)];
      if (std::max(hi, o + 3) - std::min(lo, o) > kWindow) break;
      lo = std::min(lo, o);
      hi = std::max(hi, o + 3);
    }
    // Near the end of the readable bytes the window starts earlier, so it never reads past them.
    const int32_t window = std::max(readLo, std::min(lo, readHi - kWindow));
    chunks_.push_back({window, i * 3});
    uint8_t mask[kWindow];
    std::memset(mask, 0x80, sizeof mask);
    for (int32_t p = 0; p < k; ++p)
      for (int32_t b = 0; b < 3; ++b) mask[p * 3 + b] = uint8_t(offsets_[size_t(i + p)] - window + b);
    masks_.insert(masks_.end(), mask, mask + kWindow);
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
  // Whole chunks whose 16-byte store ends inside the span: those starting at most at i1 - 6.
  if (kernel_ != GatherKernel::Scalar && i1 - kMaxColumns > i0) {
    const int32_t c0 = firstChunk_[size_t(i0)], c1 = firstChunk_[size_t(i1 - kMaxColumns)];
    if (c0 < c1) {
      auto column = [&](int32_t c) { return size_t(c) < chunks_.size() ? chunks_[size_t(c)].dst / 3 : int32_t(offsets_.size()); };
      const int32_t from = column(c0), to = column(c1);
      GatherPixels(dstRow + size_t(i0) * 3, srcRow, offsets + i0, from - i0);
      (kernel_ == GatherKernel::Shuffle256 ? Shuffle256 : Shuffle128)(dstRow, srcRow, chunks_.data() + c0,
                                                                      chunks_.data() + c1, masks_.data() + size_t(c0) * 16);
      GatherPixels(dstRow + size_t(to) * 3, srcRow, offsets + to, i1 - to);
      return;
    }
  }
  GatherPixels(dstRow + size_t(i0) * 3, srcRow, offsets + i0, i1 - i0);
}

}  // namespace tarnix

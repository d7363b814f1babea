#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnix {

// The ways a gathered row can be copied; the fastest one the processor has is used.
enum class GatherKernel { Scalar, Shuffle128, Shuffle256 };

// Copies spans of destination rows whose pixels are gathered from a source row through a column
// map: destination column i takes the three bytes at byte offset offsets[i] of the source row.
// Neighbouring columns whose source pixels lie within 16 bytes are grouped into chunks of up to
// five, so that a chunk costs one load, one byte shuffle and one store instead of five pixel
// copies. This holds for any enlargement, any mirror and shrinks by up to 4 : 5; stronger shrinks
// get smaller chunks.
class RowGather {
 public:
  // Takes the map of n columns, offsetOf(i) for column i. Source rows may be read in the bytes
  // [readLo, readHi) only; every offset lies in [readLo, readHi - 3]. Memory is kept from one plan
  // to the next.
  template <class Fn>
  void Plan(int32_t n, int32_t readLo, int32_t readHi, Fn&& offsetOf) {
    offsets_.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) offsets_[size_t(i)] = offsetOf(i);
    BuildChunks(readLo, readHi);
  }

  // Writes the columns [i0, i1) of one row: dstRow is the destination byte of column 0, srcRow the
  // source row the offsets start from. Writes nothing outside the span.
  void Copy(uint8_t* dstRow, const uint8_t* srcRow, int32_t i0, int32_t i1) const;

  // The kernel in use, and a choice of another one the processor supports (returns false
  // otherwise). The choice applies to plans made afterwards; for comparing kernels.
  static GatherKernel Kernel();
  static bool UseKernel(GatherKernel kernel);

  struct Chunk {
    int32_t src;  // the first byte of the 16-byte source window
    int32_t dst;  // the destination byte of the chunk's first column
  };

 private:
  void BuildChunks(int32_t readLo, int32_t readHi);

  std::vector<int32_t> offsets_;
  std::vector<Chunk> chunks_;
  std::vector<uint8_t> masks_;            // 16 shuffle bytes per chunk
  std::vector<int32_t> firstChunk_;       // per column: the first chunk starting at or after it
  GatherKernel kernel_ = GatherKernel::Scalar;
};

}  // namespace tarnix

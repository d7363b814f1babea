#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix {

// Copies spans of destination rows whose pixels are gathered from a source row through a column
// map: destination column i takes the three bytes at byte offset offsets[i] of the source row.
// Neighbouring columns whose source pixels lie within one window of 16 bytes (64 with byte
// permutes over 512-bit registers) are grouped into chunks of up to five (21) columns, so that a
// chunk costs one load, one byte shuffle and one store instead of a copy per pixel. Enlargements,
// mirrors and slight shrinks fill whole chunks; stronger shrinks get smaller ones.
class RowGather {
 public:
  // Takes the map of n columns: fill(offsets) writes the n byte offsets. Source rows may be read
  // in the bytes [readLo, readHi) only; every offset lies in [readLo, readHi - 3]. Memory is kept
  // from one plan to the next.
  template <class Fn>
  void Plan(int32_t n, int32_t readLo, int32_t readHi, Fn&& fill) {
    offsets_.resize(size_t(n));
    fill(offsets_.data());
    BuildChunks(readLo, readHi);
  }

  // Writes the columns [i0, i1) of one row: dstRow is the destination byte of column 0, srcRow the
  // source row the offsets start from. Writes nothing outside the span.
  void Copy(uint8_t* dstRow, const uint8_t* srcRow, int32_t i0, int32_t i1) const;

  struct Chunk {
    int32_t src;  // the first byte of the source window
    int32_t dst;  // the destination byte of the chunk's first column
  };

 private:
  void BuildChunks(int32_t readLo, int32_t readHi);

  std::vector<int32_t> offsets_;
  std::vector<Chunk> chunks_;
  std::vector<uint8_t> masks_;            // window_ shuffle bytes per chunk
  std::vector<int32_t> firstChunk_;       // per column: the first chunk starting at or after it
  SimdLevel level_ = SimdLevel::Scalar;  // the level the plan was made for
  int32_t window_ = 0, maxColumns_ = 0;
};

}  // namespace tarnix

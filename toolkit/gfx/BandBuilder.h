#pragma once
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "toolkit/gfx/Region.h"

namespace tarnix {

// Collects the spans of a shape row by row, from the top, and joins consecutive rows with the
// same spans into one band, so that a shape costs a box per band and span, not per row.
class BandBuilder {
 public:
  // Starts row y (rows must come in increasing order, gaps allowed).
  void BeginRow(int32_t y);
  // Adds the span [x0, x1) to the current row; spans come left to right. Empty spans are
  // ignored and a span that touches the previous one extends it.
  void AddSpan(int32_t x0, int32_t x1);
  Region Finish();

 private:
  void CloseRow();
  std::vector<pixman_box32_t> boxes_;
  size_t bandStart_ = 0;  // first box of the band the previous row belongs to
  size_t rowStart_ = 0;   // first box of the current row
  int32_t y_ = 0;
  bool open_ = false;
};

}  // namespace tarnix

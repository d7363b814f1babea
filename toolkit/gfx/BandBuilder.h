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
  BandBuilder();
  ~BandBuilder();
  BandBuilder(const BandBuilder&) = delete;
  BandBuilder& operator=(const BandBuilder&) = delete;

  // Starts the rows [y0, y1) that share their spans (they come in increasing order, gaps allowed).
  void BeginRows(int32_t y0, int32_t y1);
  void BeginRow(int32_t y) { BeginRows(y, y + 1); }
  // Adds the span [x0, x1) to the current rows; spans come ordered by x0. Empty spans are
  // ignored and a span that overlaps or touches the previous one extends it.
  void AddSpan(int32_t x0, int32_t x1) {
    if (x0 >= x1) return;
    if (boxes_.size() > rowStart_ && boxes_.back().x2 >= x0) {
      if (x1 > boxes_.back().x2) boxes_.back().x2 = x1;
      return;
    }
    boxes_.push_back({x0, y_, x1, yEnd_});
  }
  Region Finish();

 private:
  void CloseRow();
  std::vector<pixman_box32_t> boxes_;
  size_t bandStart_ = 0;  // first box of the band the previous row belongs to
  size_t rowStart_ = 0;   // first box of the current row
  int32_t y_ = 0, yEnd_ = 0;
  bool open_ = false;
};

}  // namespace tarnix

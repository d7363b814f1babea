#include "toolkit/gfx/BandBuilder.h"

#include "toolkit/gfx/RegionImpl.h"

namespace tarnix {

void BandBuilder::BeginRow(int32_t y) {
  if (open_) CloseRow();
  rowStart_ = boxes_.size();
  y_ = y;
  open_ = true;
}

void BandBuilder::AddSpan(int32_t x0, int32_t x1) {
  if (x0 >= x1) return;
  if (boxes_.size() > rowStart_ && boxes_.back().x2 >= x0) {
    if (x1 > boxes_.back().x2) boxes_.back().x2 = x1;
    return;
  }
  boxes_.push_back({x0, y_, x1, y_ + 1});
}

// A row whose spans equal those of the band just above it (and that follows it directly) joins
// that band; otherwise it starts a band of its own.
void BandBuilder::CloseRow() {
  const size_t n = boxes_.size() - rowStart_, bandN = rowStart_ - bandStart_;
  bool same = n > 0 && n == bandN && boxes_[bandStart_].y2 == y_;
  for (size_t i = 0; same && i < n; ++i)
    same = boxes_[bandStart_ + i].x1 == boxes_[rowStart_ + i].x1 && boxes_[bandStart_ + i].x2 == boxes_[rowStart_ + i].x2;
  if (same) {
    for (size_t i = 0; i < n; ++i) boxes_[bandStart_ + i].y2 = y_ + 1;
    boxes_.resize(rowStart_);
  } else if (n > 0) {
    bandStart_ = rowStart_;
  }
  open_ = false;
}

Region BandBuilder::Finish() {
  if (open_) CloseRow();
  return RegionFromBoxes(boxes_.data(), int(boxes_.size()));
}

}  // namespace tarnix

#include "toolkit/gfx/BandBuilder.h"

#include "toolkit/gfx/RegionImpl.h"

namespace tarnix {

namespace {
// The box list's memory is kept per thread between regions: a frame's region then touches no
// freshly mapped pages.
std::vector<pixman_box32_t>& Spare() {
  thread_local std::vector<pixman_box32_t> spare;
  return spare;
}
}  // namespace

BandBuilder::BandBuilder() {
  boxes_.swap(Spare());
  boxes_.clear();
}

BandBuilder::~BandBuilder() {
  if (boxes_.capacity() > Spare().capacity()) boxes_.swap(Spare());
}

void BandBuilder::BeginRows(int32_t y0, int32_t y1) {
  if (open_) CloseRow();
  rowStart_ = boxes_.size();
  y_ = y0;
  yEnd_ = y1;
  open_ = true;
}

// Rows whose spans equal those of the band just above them (and that follow it directly) join
// that band; otherwise they start a band of their own.
void BandBuilder::CloseRow() {
  const size_t n = boxes_.size() - rowStart_, bandN = rowStart_ - bandStart_;
  bool same = n > 0 && n == bandN && boxes_[bandStart_].y2 == y_;
  for (size_t i = 0; same && i < n; ++i)
    same = boxes_[bandStart_ + i].x1 == boxes_[rowStart_ + i].x1 && boxes_[bandStart_ + i].x2 == boxes_[rowStart_ + i].x2;
  if (same) {
    for (size_t i = 0; i < n; ++i) boxes_[bandStart_ + i].y2 = yEnd_;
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

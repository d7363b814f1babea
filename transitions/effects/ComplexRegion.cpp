/*
 * Gathers rectangles in a block that grows by a fixed step, keeping a running bounding box, until
 * CreateRegion combines them into one region.
 */
#include "transitions/effects/ComplexRegion.h"

#include <algorithm>

namespace tarnix {

void TComplexRegion::Reset() {
  FRegionData.reset();
  FCapacity = 0;
  FCount = 0;
  FBounds = kEmptyBounds;
}

void TComplexRegion::AddRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  // Additions 1, 501 and 1001 allocate. The count and bounds change only afterwards, so a failed
  // allocation leaves the collection as it was.
  if (FCount == FCapacity) {
    const int32_t capacity = FCapacity + kGrowth;
    auto grown = std::make_unique_for_overwrite<Rect[]>(size_t(capacity));
    std::copy_n(FRegionData.get(), FCount, grown.get());
    FRegionData = std::move(grown);
    FCapacity = capacity;
  }
  FRegionData[size_t(FCount++)] = Rect{Left, Top, Right, Bottom};
  FBounds.Left = std::min(FBounds.Left, Left);
  FBounds.Top = std::min(FBounds.Top, Top);
  FBounds.Right = std::max(FBounds.Right, Right);
  FBounds.Bottom = std::max(FBounds.Bottom, Bottom);
}

std::optional<Region> TComplexRegion::CreateRegion() const {
  if (!FRegionData) return std::nullopt;
  return Region::FromRects(Rects());
}

}  // namespace tarnix

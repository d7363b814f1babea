#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

// Collects any number of rectangles and makes their union in one operation, instead of one
// region combination per rectangle. Rectangles are kept exactly as given: an empty or inverted
// one adds nothing to the union but still widens Bounds. The block grows 500 rectangles at a time,
// so a frame of a thousand rectangles costs two allocations.
class TComplexRegion {
 public:
  static constexpr int32_t kGrowth = 500;
  // Bounds with no rectangle added: inverted so that the first rectangle replaces every side.
  static constexpr Rect kEmptyBounds{2147483647, 2147483647, -2147483647, -2147483647};

  TComplexRegion() { Reset(); }
  TComplexRegion(const TComplexRegion&) = delete;
  TComplexRegion& operator=(const TComplexRegion&) = delete;

  // Frees the block: no rectangles, no capacity, the empty bounds.
  void Reset();
  // Appends one rectangle; throws std::bad_alloc when the block cannot grow.
  void AddRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  // The union of the rectangles added since the last Reset, or nothing when none was added. The
  // collection stays as it is; the region belongs to the caller.
  std::optional<Region> CreateRegion() const;

  int32_t Capacity() const { return FCapacity; }
  int32_t Count() const { return FCount; }
  const Rect& Bounds() const { return FBounds; }
  std::span<const Rect> Rects() const { return {FRegionData.get(), size_t(FCount)}; }

 private:
  std::unique_ptr<Rect[]> FRegionData;  // FCapacity rectangles, or none when FCapacity is 0
  int32_t FCapacity = 0;
  int32_t FCount = 0;
  Rect FBounds = kEmptyBounds;
};

}  // namespace tarnix

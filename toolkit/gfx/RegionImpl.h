#pragma once
#include <pixman.h>

#include "toolkit/gfx/Region.h"

namespace tarnix {

// The region's storage: pixman's y-x banded rectangle list. Only toolkit/gfx sees it.
struct Region::Impl {
  pixman_region32_t r;
  Impl() { pixman_region32_init(&r); }
  ~Impl() { pixman_region32_fini(&r); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

// Builds a region from rectangles in pixman's own banded form (the band builder's output): bands
// from the top, each of boxes from the left that neither overlap nor touch, and no band equal to
// the one it touches above.
Region RegionFromBoxes(const pixman_box32_t* boxes, int count);

}  // namespace tarnix

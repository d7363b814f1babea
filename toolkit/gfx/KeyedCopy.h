#pragma once
#include <cstdint>

#include "toolkit/base/Geometry.h"

namespace tarnix {

// Copies the n pixels of s to d except those of colour `key`, which leave d as it was.
// d and s do not overlap.
void CopyUnlessKey(uint8_t* d, const uint8_t* s, int32_t n, TColor key);

}  // namespace tarnix

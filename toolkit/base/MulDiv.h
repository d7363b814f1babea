#pragma once
#include <cstdint>

namespace tarnix {

// a*b/c with a 64-bit intermediate, rounded to nearest with halves away from zero.
// Like the platform routine it answers -1 when c is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace tarnix

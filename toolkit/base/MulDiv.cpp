/*
 * Multiplies and divides as unsigned magnitudes and puts the sign back last, so positive and
 * negative results round alike.
 */
#include "toolkit/base/MulDiv.h"

#include <limits>

namespace tarnix {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t{a} * b;
  const bool negative = (product < 0) != (c < 0);
  const uint64_t num = product < 0 ? uint64_t(-(product + 1)) + 1 : uint64_t(product);
  const uint64_t den = c < 0 ? uint64_t(-(int64_t{c})) : uint64_t(c);
  // Adding half the divisor rounds the truncating division: 7*1/2 gives (7 + 1) / 2 = 4, and
  // -7*1/2 gives -4.
  const uint64_t q = (num + den / 2) / den;
  const int64_t result = negative ? -int64_t(q) : int64_t(q);
  // The smallest int32_t times 1 divided by -1 is 2147483648, one too large, so it ends here.
  if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
  return int32_t(result);
}

}  // namespace tarnix

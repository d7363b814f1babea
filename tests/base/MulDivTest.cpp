/*
 * Checks the multiply-then-divide helper for rounding, sign and its error answer.
 */
#include "toolkit/base/MulDiv.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

struct MulDivCase {
  int32_t a, b, c, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  // 3*1/2 is 1.5 and gives 2, while 5*1/4 is 1.25 and gives 1. The sign does not change the
  // distance from zero, so -1.5 gives -2.
  const MulDivCase cases[] = {
      {800, 50, 100, 400},   {200, 600, 800, 150},  {3, 1, 2, 2},         {-3, 1, 2, -2},
      {3, -1, 2, -2},        {-3, -1, 2, 2},        {5, 1, 4, 1},         {7, 1, 4, 2},
      {1, 1, 3, 0},          {2, 1, 3, 1},          {1920, 37, 100, 710}, {1, 1, -2, -1},
      {2000000000, 2, 4, 1000000000},  // the 64-bit intermediate does not overflow
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MulDiv, ZeroDivisorAndOverflowAnswerMinusOne) {
  // The error answer is also a valid result, as 1*1/-2 above shows, so a caller cannot tell the
  // two apart by value.
  EXPECT_EQ(MulDiv(5, 5, 0), -1);
  EXPECT_EQ(MulDiv(2000000000, 2000000000, 1), -1);
}

}  // namespace
}  // namespace tarnix

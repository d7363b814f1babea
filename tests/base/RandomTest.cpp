#include "toolkit/base/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace tarnix {
namespace {

TEST(Random, SameStateReplaysTheSameDraws) {
  SetRandomState(12345);
  std::array<int32_t, 16> first{};
  for (auto& v : first) v = Random(1000);
  SetRandomState(12345);
  for (auto v : first) EXPECT_EQ(Random(1000), v);
}

TEST(Random, ScopeRestoresTheOuterState) {
  SetRandomState(777);
  {
    RandomStateScope scope(42);
    EXPECT_EQ(RandomState(), 42u);
    Random(10);
  }
  EXPECT_EQ(RandomState(), 777u);
}

TEST(Random, DrawsStayInRangeAndCoverIt) {
  SetRandomState(1);
  std::array<int, 7> counts{};
  for (int i = 0; i < 7000; ++i) {
    const int32_t v = Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    ++counts[v];
  }
  for (int c : counts) EXPECT_GT(c, 800);  // roughly 1000 each
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(1), 0);
}

}  // namespace
}  // namespace tarnix

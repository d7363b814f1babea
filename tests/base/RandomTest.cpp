#include "toolkit/base/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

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

// Known draws of the generator's sequence, so that a change of its arithmetic cannot pass unseen
// (stored transition patterns depend on it), and RandomDraws gives exactly the same numbers.
TEST(Random, BatchDrawsContinueTheSharedSequence) {
  SetRandomState(2024);
  std::array<int32_t, 64> single{};
  for (auto& v : single) v = Random(100);
  EXPECT_EQ((std::vector<int32_t>(single.begin(), single.begin() + 8)), (std::vector<int32_t>{61, 9, 8, 6, 50, 38, 55, 49}));
  const uint32_t after = RandomState();
  SetRandomState(2024);
  {
    RandomDraws draws;
    for (int32_t v : single) EXPECT_EQ(draws.Next(100), v);
    EXPECT_EQ(RandomState(), 2024u);  // handed back only at the end
  }
  EXPECT_EQ(RandomState(), after);
  // A range whose rejection threshold is large, where rejected outputs are common.
  SetRandomState(99);
  std::array<int32_t, 64> wide{};
  for (auto& v : wide) v = Random(0x7FFFFFF0);
  SetRandomState(99);
  RandomDraws draws;
  for (int32_t v : wide) EXPECT_EQ(draws.Next(0x7FFFFFF0), v);
}

}  // namespace
}  // namespace tarnix

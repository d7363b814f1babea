// The families and labels people choose styles by.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "transitions/effects/StyleFamilies.h"

namespace tarnix {
namespace {

TEST(StyleFamiliesTest, EveryStyleBelongsToExactlyOneFamilyInAscendingOrder) {
  std::map<int, int> seen;
  for (const StyleFamily& family : StyleFamilies()) {
    EXPECT_FALSE(family.Styles.empty()) << family.Name;
    for (size_t i = 0; i < family.Styles.size(); ++i) {
      ++seen[family.Styles[i]];
      if (i > 0) {
        EXPECT_LT(family.Styles[i - 1], family.Styles[i]) << family.Name;
      }
    }
  }
  // Map keys are distinct, so 172 of them with 1 as the smallest and 172 as the largest can only
  // be 1 to 172 without a gap. The assertion ends the test on a wrong count, before an empty map
  // could be dereferenced below.
  ASSERT_EQ(seen.size(), 172u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 172);
  for (const auto& [style, count] : seen) EXPECT_EQ(count, 1) << "style " << style;
}

// From 117 to 127 the published labels run one behind what the control draws.
TEST(StyleFamiliesTest, DrawnLabelDescribesWhatTheStyleDraws) {
  // The pairs straddle both edges of the shifted range, 116 against 117 and 127 against 128, the
  // last two sharing one text. 0 and 173 lie just outside the styles and must give an empty label.
  const std::pair<int, std::string> cases[] = {
      {1, "Expand from right"},          {116, "Starburst clockwise from center"},
      {117, "Triangular shred"},         {118, "Fade"},
      {126, "Speckle appear from top"},  {127, "Random squares appear"},
      {128, "Random squares appear"},    {172, "Channel Mix"},
      {0, ""},                           {173, ""},
  };
  for (const auto& [style, label] : cases) EXPECT_EQ(DrawnLabel(style), label) << "style " << style;
}

}  // namespace
}  // namespace tarnix

/*
 * Checks the strict integer parser with tables of accepted and refused text, both through the call
 * that reports success and the one that takes a fallback.
 */
#include "toolkit/base/IntegerText.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

TEST(IntegerText, ReadsDecimalAndBothHexadecimalForms) {
  struct Case {
    const char* text;
    int32_t value;
  } const cases[] = {
      {"0", 0},          {"1234", 1234},   {"-17", -17},          {"+5", 5},
      {"$4D2", 1234},    {"0x4D2", 1234},  {"0X4d2", 1234},       {"$FF", 255},
      {"  42", 42},      {"-$10", -16},    {"$FFFFFFFF", -1},     {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
  };
  for (const auto& c : cases) {
    int32_t v = 999;
    EXPECT_TRUE(TryParseInteger(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(IntegerText, RefusesEverythingElse) {
  // Leading spaces are allowed but trailing ones are not. $100000000 needs 33 bits, and 2147483648
  // is one above the largest value.
  for (const char* text : {"", " ", "abc", "12a", "1 ", "$", "0x", "$G", "2147483648", "-2147483649",
                           "$100000000", "1.5", "--1", "\xff"}) {
    int32_t v = 7;
    EXPECT_FALSE(TryParseInteger(text, v)) << text;
    EXPECT_EQ(ParseIntegerOr(text, 3), 3) << text;
  }
}

}  // namespace
}  // namespace tarnix

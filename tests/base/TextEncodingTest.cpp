/*
 * Checks UTF-8 validation and the conversion of other bytes and UTF-16 text into UTF-8 for
 * display.
 */
#include "toolkit/base/TextEncoding.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

TEST(TextEncoding, WellFormedUtf8Only) {
  for (const char* good : {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"})
    EXPECT_TRUE(IsUtf8(good)) << good;
  // In order: a bare Latin-1 byte, two overlong forms, an encoded surrogate, a value above
  // U+10FFFF, two cut-off sequences, a lone continuation byte and a byte UTF-8 never uses.
  for (const char* bad : {"caf\xE9", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3",
                          "\xE2\x82", "\x80", "\xFF"})
    EXPECT_FALSE(IsUtf8(bad)) << bad;
  // A NUL is refused although the encoding itself allows it.
  EXPECT_FALSE(IsUtf8(std::string("a\0b", 3)));
}

TEST(TextEncoding, DisplayTextReadsOtherBytesAsWindows1252) {
  EXPECT_EQ(DisplayText("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(DisplayText("caf\xE9 \x80 \x93x\x94"), "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
  EXPECT_EQ(DisplayText("\x81\x8D"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // unassigned in the code page
  EXPECT_EQ(DisplayText(std::string("a\0b", 3)), "ab");
  EXPECT_TRUE(IsUtf8(DisplayText("\xFF\xFE\xC3")));
  EXPECT_EQ(DisplayText("\xEF\xBB\xBFRead me"), "Read me");  // a file's byte-order mark is not shown
  // The mark is removed before the rest is judged. The literal is split because "Caf" would
  // otherwise be read as more hexadecimal digits.
  EXPECT_EQ(DisplayText("\xEF\xBB\xBF" "Caf\xE9"), "Caf\xC3\xA9");
}

TEST(TextEncoding, Utf16LittleEndianBecomesUtf8) {
  using std::string;
  EXPECT_EQ(Utf16LeText(string("S\0e\0a\0", 6)), "Sea");
  EXPECT_EQ(Utf16LeText(string("\xE9\0\xAC\x20", 4)), "\xC3\xA9\xE2\x82\xAC");
  // Low bytes come first, so these are D83D and DE00, which combine to U+1F600.
  EXPECT_EQ(Utf16LeText(string("\x3D\xD8\x00\xDE", 4)), "\xF0\x9F\x98\x80");  // a surrogate pair
  EXPECT_EQ(Utf16LeText(string("\x3D\xD8x\0", 4)), "\xEF\xBF\xBDx");         // a lone surrogate
  EXPECT_EQ(Utf16LeText(string("a\0\0\0b\0", 6)), "a");                       // ends at NUL
  EXPECT_EQ(Utf16LeText(string("a\0b", 3)), "a");                                // odd last byte
}

}  // namespace
}  // namespace tarnix

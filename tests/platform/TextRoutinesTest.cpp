/*
 * Checks the text helpers for file names, searching, stripping, replacing and dates. They work on
 * the text alone, so Windows and Unix paths are split alike on any system. Only the date depends
 * on outside state, the process's time locale, which its test changes and puts back.
 */
#include "platform/TextRoutines.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tarnix {
namespace {

TEST(TextRoutines, FileNamePartsAcceptEverySeparator) {
  // A colon separates as well, so "C:holiday.jpg" loses its drive. A dot in a folder name starts
  // no extension. The bare name drops a repeated extension completely, "a.jpg.jpg" becoming "a".
  struct Case {
    const char* path;
    const char* name;
    const char* ext;
    const char* bare;
  } const cases[] = {
      {"/home/me/holiday.jpg", "holiday.jpg", ".jpg", "holiday"},
      {"C:\\x\\holiday.jpg", "holiday.jpg", ".jpg", "holiday"},
      {"C:holiday.jpg", "holiday.jpg", ".jpg", "holiday"},
      {"C:\\x\\readme", "readme", "", "readme"},
      {"C:\\x\\a.jpg.jpg", "a.jpg.jpg", ".jpg", "a"},
      {"/a.b/c", "c", "", "c"},
      {"/x/", "", "", ""},
      {".hidden", ".hidden", ".hidden", ""},  // the whole name is its extension
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(FileNameWithoutExt(c.path), c.bare) << c.path;
  }
  EXPECT_EQ(ExtractFilePath("/home/me/a.jpg"), "/home/me/");
  EXPECT_EQ(ExtractFilePath("a.jpg"), "");
}

TEST(TextRoutines, ContainsTextIgnoresCase) {
  // Positions count from 1: F is the 13th character here. That leaves 0 for "not found" and for an
  // empty search text.
  EXPECT_EQ(ContainsText("flash", "C:\\Savers\\MyFLASHshow.scr"), 13);
  EXPECT_EQ(ContainsText("VIDEO", "/home/me/Holiday Videos/x.scr"), 18);
  EXPECT_EQ(ContainsText("web", "/home/me/x.scr"), 0);
  EXPECT_EQ(ContainsText("", "abc"), 0);
  EXPECT_EQ(ContainsText("", ""), 0);
}

TEST(TextRoutines, StripCharsCaptionKeyAndStripPrefix) {
  EXPECT_EQ(StripChars("a[b]c", ""), "a[b]c");
  EXPECT_EQ(StripChars("a[b]c", "[]"), "abc");
  // The folder is cut off and the square brackets are removed, while the extension stays part of
  // the key.
  EXPECT_EQ(CaptionKey("C:\\x\\[best] shot.jpg"), "best shot.jpg");
  EXPECT_EQ(CaptionKey("/x/[a]/b[1].jpg"), "b1.jpg");

  std::string path = "(URL) http://x";
  EXPECT_EQ(StripPrefix(path, "(URL) ", false), "http://x");
  EXPECT_EQ(path, "(URL) http://x");
  // With true, the caller's string is shortened too; repeating the call changes nothing, since the
  // prefix is gone.
  EXPECT_EQ(StripPrefix(path, "(URL) ", true), "http://x");
  EXPECT_EQ(path, "http://x");
  EXPECT_EQ(StripPrefix(path, "(URL) ", true), "http://x");
  EXPECT_EQ(path, "http://x");
}

TEST(TextRoutines, ReplaceAll) {
  EXPECT_EQ(ReplaceAll("a**b**", "**", "="), "a=b=");
  // Matches are taken from the left and do not overlap: the first two asterisks become "=", and
  // the third stands alone.
  EXPECT_EQ(ReplaceAll("a***b", "**", "="), "a=*b");
  EXPECT_EQ(ReplaceAll("abc", "", "="), "abc");
}

// Restores the time locale a test changed.
struct TimeLocale {
  // A null argument only asks for the current name. It is copied because a later setlocale call
  // may overwrite the text returned.
  std::string kept = std::setlocale(LC_TIME, nullptr);
  ~TimeLocale() { std::setlocale(LC_TIME, kept.c_str()); }
};

TEST(TextRoutines, LocaleDateWritesTheDayAsTheLocaleDoes) {
  TimeLocale restore;
  ASSERT_TRUE(std::setlocale(LC_TIME, "C"));
  EXPECT_EQ(LocaleDate(2024, 7, 14), "07/14/24");
  EXPECT_EQ(LocaleDate(1999, 12, 31), "12/31/99");
  // Systems spell this locale in different ways, and setlocale returns null for a name it does not
  // know.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
    if (std::setlocale(LC_TIME, name)) {
      EXPECT_EQ(LocaleDate(2024, 7, 14), "14.07.2024");
      return;
    }
  GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed here; only the C locale's date was checked";
}

}  // namespace
}  // namespace tarnix

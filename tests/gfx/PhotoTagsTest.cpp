/*
 * Writes small pictures to fixture files, reads their tags back with ReadPhotoTags and compares
 * the day taken and the title. One table covers tagged JPEGs, with each case rewriting the same
 * file before reading it; a second test covers files that have neither tag.
 */
#include "toolkit/gfx/PhotoTags.h"

#include <gtest/gtest.h>

#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {
namespace {

using testing::FixturePath;
using testing::PhotoTagSpec;
using testing::WriteJpegWithTags;

TEST(PhotoTags, DateTakenAndTitleComeFromTheExifBlock) {
  const struct {
    // Filled by position: date, description, Windows title, then a flag that only the big-endian
    // case sets.
    PhotoTagSpec tags;
    // Empty unless the text names a real day: 2023:02:30 passes a plain 1 to 31 check, yet that
    // February has 28 days.
    std::optional<CalendarDay> taken;
    // Expected as trimmed UTF-8, so the lone byte E9 comes back as C3 A9.
    std::string title;
  } cases[] = {
      {{"2024:07:14 10:30:00", "Harbour at dawn", ""}, CalendarDay{2024, 7, 14}, "Harbour at dawn"},
      // Blank descriptions, as many cameras write, give way to the Windows title.
      {{"", "          ", "\xC3\x89t\xC3\xA9 \xF0\x9F\x8C\x8A"}, std::nullopt, "\xC3\x89t\xC3\xA9 \xF0\x9F\x8C\x8A"},
      {{"", "  Sea  ", "Ignored"}, std::nullopt, "Sea"},
      {{"1999:12:31 23:59:59", "", "Big-endian \xC3\xA9", true}, CalendarDay{1999, 12, 31}, "Big-endian \xC3\xA9"},
      {{"", "caf\xE9", ""}, std::nullopt, "caf\xC3\xA9"},  // an older tool's code page
      // A camera whose clock was never set, and a date that is no day.
      {{"0000:00:00 00:00:00", "", ""}, std::nullopt, ""},
      {{"2023:02:30 08:00:00", "", ""}, std::nullopt, ""},
      {{"    :  :     :  :  ", "", ""}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags.dateTaken + "|" + c.tags.description);
    const std::string path = FixturePath("tagged.jpg");
    WriteJpegWithTags(path, Bitmap(8, 8, RGB(9, 9, 9)), c.tags);
    const PhotoTags tags = ReadPhotoTags(path);
    EXPECT_EQ(tags.Taken, c.taken);
    EXPECT_EQ(tags.Title, c.title);
  }
}

TEST(PhotoTags, FilesWithoutTagsGiveNone) {
  const std::string plain = FixturePath("plain.jpg"), png = FixturePath("plain.png");
  testing::WriteJpeg(plain, Bitmap(8, 8, RGB(9, 9, 9)), false, 6);  // an orientation only
  SavePng(Bitmap(8, 8, RGB(9, 9, 9)), png);
  // Nothing here catches exceptions, so a missing file must give empty tags, not throw.
  for (const std::string& path : {plain, png, FixturePath("missing.jpg")}) {
    const PhotoTags tags = ReadPhotoTags(path);
    EXPECT_FALSE(tags.Taken) << path;
    EXPECT_EQ(tags.Title, "") << path;
  }
}

}  // namespace
}  // namespace tarnix

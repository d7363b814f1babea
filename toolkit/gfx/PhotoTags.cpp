/*
 * Collects the day a photograph was taken and its title from the EXIF block of a JPEG. The header
 * reader supplies the block, libexif splits it into entries, and small helpers turn entry bytes
 * into a day or trimmed text. A file without a readable header or EXIF block yields empty tags.
 */
#include "toolkit/gfx/PhotoTags.h"

#include <chrono>
#include <string_view>

#include "toolkit/base/TextEncoding.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Exif.h"

namespace tarnix {

namespace {

// A missing entry becomes an empty view, so callers can pass on a lookup unchecked. The view
// points into the EXIF data and must not outlive its handle.
std::string_view EntryBytes(const ExifEntry* entry) {
  return entry && entry->data ? std::string_view(reinterpret_cast<const char*>(entry->data), entry->size)
                              : std::string_view();
}

ExifEntry* Find(const ExifData& exif, ExifIfd ifd, ExifTag tag) { return exif_content_get_entry(exif.ifd[ifd], tag); }

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // A non-blank character exists by now, so the last search succeeds: " a b " gives first 1, last
  // 3, length 3.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "YYYY:MM:DD HH:MM:SS"; cameras without a set clock write zeros or blanks, which name no day.
std::optional<CalendarDay> DayOf(std::string_view text) {
  const auto digits = [&](size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
      // Text that ends early fails here before it is read past its end.
      if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day)) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                         std::chrono::day(unsigned(day))};
  // The calendar check refuses days such as 30 February, but accepts year 0, hence the separate
  // test.
  if (year == 0 || !date.ok()) return std::nullopt;
  return CalendarDay{year, unsigned(month), unsigned(day)};
}

}  // namespace

PhotoTags ReadPhotoTags(const std::string& path) {
  PhotoTags tags;
  const std::optional<JpegHeader> header = ReadJpegHeader(path);
  if (!header) return tags;
  const ExifHandle exif = ParseExif(reinterpret_cast<const uint8_t*>(header->Exif.data()), header->Exif.size());
  if (!exif) return tags;
  // The digitized date counts only when the original one gives no valid day.
  for (ExifTag tag : {EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_TAG_DATE_TIME_DIGITIZED})
    if (!tags.Taken) tags.Taken = DayOf(EntryBytes(Find(*exif, EXIF_IFD_EXIF, tag)));
  // Text tags are written as UTF-8 by today's tools and in a Windows code page by older ones.
  tags.Title = Trimmed(DisplayText(EntryBytes(Find(*exif, EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION))));
  if (tags.Title.empty()) tags.Title = Trimmed(Utf16LeText(EntryBytes(Find(*exif, EXIF_IFD_0, EXIF_TAG_XP_TITLE))));
  return tags;
}

}  // namespace tarnix

#pragma once
#include <optional>
#include <string>

namespace tarnix {

// A calendar day: year, month 1..12, day of the month.
struct CalendarDay {
  int Year = 0;
  unsigned Month = 0, Day = 0;
  bool operator==(const CalendarDay&) const = default;
};

// What a photograph says of itself in its EXIF block.
struct PhotoTags {
  // The day it was taken (DateTimeOriginal, else DateTimeDigitized), as the camera's clock had it.
  std::optional<CalendarDay> Taken;
  // Its title: ImageDescription, else the Windows title (XPTitle); UTF-8, blanks around it dropped.
  std::string Title;
};

// The tags of a JPEG photograph; empty for a file that has none, is no JPEG or cannot be read.
PhotoTags ReadPhotoTags(const std::string& path);

}  // namespace tarnix

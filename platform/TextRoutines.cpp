/*
 * Cuts paths into parts, searches and replaces text, and formats dates. The path helpers work on
 * the text alone and never ask the file system, and the name helpers all build on ExtractFileName.
 */
#include "platform/TextRoutines.h"

#include <chrono>
#include <ctime>

#include "toolkit/base/TextCase.h"

namespace tarnix {

std::string ExtractFileName(std::string_view path) {
  const size_t cut = path.find_last_of("/\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const std::string name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Cuts at "/" only, unlike ExtractFileName: "C:\Photos\sea.jpg" has the file name "sea.jpg" but an
// empty folder part.
std::string ExtractFilePath(std::string_view path) {
  const size_t cut = path.rfind('/');
  return std::string(cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1));
}

int32_t ContainsText(std::string_view needle, std::string_view text) {
  // An empty needle names nothing, so it is never found.
  if (needle.empty()) return 0;
  // Both sides are lowered before the search; the added 1 leaves 0 free to mean absent.
  const size_t at = LowerCase(text).find(LowerCase(needle));
  return at == std::string::npos ? 0 : int32_t(at + 1);
}

std::string StripChars(std::string_view text, std::string_view chars) {
  std::string out;
  for (char c : text)
    if (chars.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string FileNameWithoutExt(std::string_view path) {
  const std::string name = ExtractFileName(path);
  const std::string ext = ExtractFileExt(name);
  return ext.empty() ? name : name.substr(0, name.find(ext));
}

std::string CaptionKey(std::string_view path) { return StripChars(ExtractFileName(path), "[]"); }

// The return value alone does not tell whether the prefix was there, except that the rest is
// shorter when a non-empty prefix was cut.
std::string StripPrefix(std::string& path, std::string_view prefix, bool inPlace) {
  if (!path.starts_with(prefix)) return path;
  std::string rest = path.substr(prefix.size());
  if (inPlace) path = rest;
  return rest;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  // The search goes on behind each match in the source, so inserted text is not searched again:
  // replacing "a" by "aa" ends, and "aaa" with "aa" replaced by "b" gives "ba".
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

// Expects a real calendar day. The weekday and day of the year are worked out as well, because a
// locale's format may use them.
std::string LocaleDate(int year, unsigned month, unsigned day) {
  namespace chrono = std::chrono;
  const chrono::year_month_day date{chrono::year(year), chrono::month(month), chrono::day(day)};
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = int(month) - 1;
  tm.tm_mday = int(day);
  tm.tm_wday = int(chrono::weekday(chrono::sys_days(date)).c_encoding());
  // Counted from 0 on 1 January, so 1 February gives 31.
  tm.tm_yday = int((chrono::sys_days(date) - chrono::sys_days(chrono::year(year) / 1 / 1)).count());
  char text[128];
  // strftime returns 0 when the text does not fit, which yields an empty string.
  const size_t length = std::strftime(text, sizeof text, "%x", &tm);
  return std::string(text, length);
}

}  // namespace tarnix

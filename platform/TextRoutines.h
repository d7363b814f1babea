#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnix {

// The file-name part of a path is the text after its last "/", "\" or ":" (Windows-style entries such as
// C:\Photos\sea.jpg keep working); its extension runs from the last dot of that part, dot included.
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);
// The folder part of a path, up to and including its last "/" (empty when there is none).
std::string ExtractFilePath(std::string_view path);

// 1-based position of `needle` in `text`, compared without case; 0 when absent (an empty needle is never found).
int32_t ContainsText(std::string_view needle, std::string_view text);
// `text` without every character that occurs in `chars`.
std::string StripChars(std::string_view text, std::string_view chars);
// The file-name part cut before the first occurrence of its extension text (a.jpg.jpg gives a).
std::string FileNameWithoutExt(std::string_view path);
// The file-name part without "[" and "]": the key of the per-picture sections.
std::string CaptionKey(std::string_view path);
// When `path` begins with `prefix`, the rest (and `path` becomes the rest when `inPlace`); else `path`.
std::string StripPrefix(std::string& path, std::string_view prefix, bool inPlace);
// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The day (month 1..12) as the user's locale writes a date: the C library's "%x" of LC_TIME, which
// the program takes from the environment at start (12/31/26 in the C locale).
std::string LocaleDate(int year, unsigned month, unsigned day);

}  // namespace tarnix

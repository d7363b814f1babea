/*
 * Checks text and converts it to UTF-8. DisplayText strips the byte-order mark and NULs, then
 * keeps what IsUtf8 accepts and maps the rest byte by byte, using the Windows-1252 table for
 * 0x80..0x9F. Utf16LeText joins surrogate pairs itself; both converters emit code points through
 * AppendUtf8.
 */
#include "toolkit/base/TextEncoding.h"

#include <cstdint>

namespace tarnix {
namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; 0xFFFD where the code page assigns none.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool IsUtf8(std::string_view text) {
  const auto byte = [&](size_t k) { return uint8_t(text[k]); };
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = byte(i);
    if (b == 0) return false;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 could only start overlong forms, and bytes above F4 only code points past
    // U+10FFFF, so they get length 0, as do stray continuation bytes.
    const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || i + size_t(length) > text.size()) return false;
    // The mask keeps the lead byte's payload bits: for E2 82 AC, 0xE2 & 0x0F gives 2, and the two
    // continuation bytes extend it to 0x82 and then 0x20AC.
    char32_t c = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if ((byte(i + size_t(k)) & 0xC0) != 0x80) return false;
      c = c << 6 | (byte(i + size_t(k)) & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += size_t(length);
  }
  return true;
}

std::string_view SkipUtf8Bom(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::string DisplayText(std::string_view text) {
  text = SkipUtf8Bom(text);
  std::string clean;
  clean.reserve(text.size());
  // NULs go before the check because IsUtf8 rejects them; one left in would send valid UTF-8
  // through the Windows-1252 path.
  for (char c : text)
    if (c != '\0') clean += c;
  if (IsUtf8(clean)) return clean;
  std::string out;
  out.reserve(clean.size() + clean.size() / 2);
  for (char c : clean) {
    const uint8_t b = uint8_t(c);
    AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char32_t(b));
  }
  return out;
}

std::string Utf16LeText(std::string_view bytes) {
  std::string out;
  const auto unit = [&](size_t i) { return char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8); };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    if (u == 0) break;
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      // For the pair D83D DE00 this is 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
      AppendUtf8(out, 0x10000 + (char32_t(u - 0xD800) << 10 | char32_t(unit(i + 2) - 0xDC00)));
      i += 2;
    } else {
      AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t(0xFFFD) : char32_t(u));
    }
  }
  return out;
}

}  // namespace tarnix

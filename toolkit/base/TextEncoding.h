#pragma once
#include <string>
#include <string_view>

namespace tarnix {

// True when `text` is well-formed UTF-8: no overlong forms, surrogates, code points past U+10FFFF or
// NUL bytes.
bool IsUtf8(std::string_view text);

// `text` as UTF-8 for the screen. Settings and read-me files come from Windows-era tools as often as
// from UTF-8 editors: well-formed UTF-8 stays as it is, anything else is read as Windows-1252 (its
// five unassigned bytes become U+FFFD). NUL bytes and a leading byte-order mark are dropped either way.
std::string DisplayText(std::string_view text);

// `text` without the UTF-8 byte-order mark that some editors put at the start of a file.
std::string_view SkipUtf8Bom(std::string_view text);

// UTF-16 little-endian bytes, as Windows writes its own text tags, as UTF-8, up to the first NUL; a
// lone surrogate becomes U+FFFD and an odd last byte is dropped.
std::string Utf16LeText(std::string_view bytes);

}  // namespace tarnix

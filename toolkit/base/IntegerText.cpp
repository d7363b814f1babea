/*
 * Parses in one pass: the sign and prefix choose the base and the limit, then the digits build up
 * a magnitude. The output is written only on success.
 */
#include "toolkit/base/IntegerText.h"

namespace tarnix {

bool TryParseInteger(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Refuses text with no digits: empty, blanks only, a lone sign or a bare "$".
  if (i == text.size()) return false;
  // Negative decimals reach one further than positive ones: -2147483648 is accepted, 2147483648 is
  // not.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    magnitude = magnitude * (hex ? 16 : 10) + uint64_t(digit);
    // Checking after each digit keeps the magnitude within 32 bits before the next multiplication,
    // so even very long input cannot overflow 64 bits.
    if (magnitude > limit) return false;
  }
  const uint32_t bits = uint32_t(magnitude);
  // Negating as unsigned wraps without overflow: magnitude 0x80000000 becomes the smallest
  // int32_t.
  value = int32_t(negative ? 0u - bits : bits);
  return true;
}

int32_t ParseIntegerOr(std::string_view text, int32_t fallback) {
  int32_t value;
  return TryParseInteger(text, value) ? value : fallback;
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <string_view>

namespace tarnix {

// The platform's integer parser: optional leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$" or "0x"/"0X". Decimal values must fit a signed 32-bit integer;
// hexadecimal values up to FFFFFFFF wrap into it (so $FFFFFFFF is -1). Nothing may follow the digits.
bool TryParseInteger(std::string_view text, int32_t& value);

// The value of `text`, or `fallback` when it is empty or not an integer.
int32_t ParseIntegerOr(std::string_view text, int32_t fallback);

}  // namespace tarnix

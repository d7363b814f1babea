#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "package/SaverSetting.h"

namespace tarnix {

// The kinds of value a settings key holds, as the settings file writes them.
enum class SettingType { Boolean, Byte, Integer, Colour, Text, EffectList };

// The name a person reads for a type: "boolean", "byte", "integer", "colour", "text", "effect list".
const char* SettingTypeName(SettingType type);

// A setting that cannot be taken: an unknown key or section, a key given in the wrong section, or a
// value its key cannot hold. The text names the key and what would be right.
class TSettingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One key of sections "Set" and "Caption" of the settings file, and the field of TSaverSetting that
// holds it. Its type follows from the field; its default is the field's value in a fresh record.
struct SettingKey {
  using S = TSaverSetting;
  using Field = std::variant<bool S::*, uint8_t S::*, int32_t S::*, TColor S::*, std::string S::*,
                             EffectSet S::*>;
  struct Range {
    int32_t low, high;
  };

  const char* section;
  const char* name;
  Field field;
  const char* meaning;
  // Numbers a person may give, narrower than the type's own bounds; {0, 0}: the type's bounds.
  Range range = {0, 0};
  // Written back when the settings dialog is confirmed.
  bool writtenBack = true;

  SettingType Type() const;
  // The values a number of this key may take (booleans 0 and 1, bytes 0 to 255, colours 0 to
  // $FFFFFF, unless the row narrows them).
  Range Allowed() const;
  // The default as the settings file would hold it.
  std::string DefaultText() const;
};

// Every key, in the order of the settings record.
std::span<const SettingKey> SettingKeys();

// The key `name` of `section`, both compared case-insensitively; nullptr when there is none.
const SettingKey* FindSettingKey(std::string_view section, std::string_view name);

// One checked "[SECTION.]KEY=VALUE".
struct SettingAssignment {
  const SettingKey* key;
  std::string value;  // in the form the settings file holds
};

// Reads "[SECTION.]KEY=VALUE" as a person types it on a command line: a bare KEY is of section
// "Set"; section and key compare case-insensitively; the value is checked by CheckSettingValue.
// Throws TSettingError naming the key and the nearest known keys for an unknown key, a key of
// another section or a bad value.
SettingAssignment ParseSettingAssignment(std::string_view text);

// `value` checked against `key`'s type and range, in the form the settings file holds it (effect
// lists with a comma after each number). Throws TSettingError.
std::string CheckSettingValue(const SettingKey& key, std::string_view value);

// An effect list as a person types it ("5, 12,40" or "5,12,40,") in the settings file's form, each
// number followed by a comma (empty for an empty list: no animated transition); throws
// TSettingError for anything but style numbers 0 to 172.
std::string NormalizeEffectList(std::string_view text);

}  // namespace tarnix

/*
 * Decides which settings the maker offers, in what groups, and with what words. The wording is not
 * kept here: OptionChoices and OptionLabel cut it out of each key's meaning text in the settings
 * table. That text's punctuation is therefore a format, and rewording it there can change the
 * choices and labels.
 */
#include "tools/maker/MakerOptions.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tarnix {
namespace {

const SettingKey* Key(const char* section, const char* name) {
  const SettingKey* key = FindSettingKey(section, name);
  // A name in the groups below that the table lacks is a programming mistake, so it raises a
  // logic_error instead of dropping the option.
  if (!key) throw std::logic_error(std::string("the settings table has no key ") + section + "." + name);
  return key;
}

std::vector<const SettingKey*> Keys(const char* section, std::initializer_list<const char*> names) {
  std::vector<const SettingKey*> keys;
  for (const char* name : names) keys.push_back(Key(section, name));
  return keys;
}

// Removes the separator left between one choice and the next: "in turn, " becomes "in turn".
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ';')) text.pop_back();
  return text;
}

}  // namespace

const std::vector<OptionGroup>& OptionGroups() {
  // Built on the first call and then shared, so the returned reference stays valid until the
  // program ends.
  static const std::vector<OptionGroup> groups = {
      {"Show", Keys("Set", {"ImageInterval", "EffectSpeed2", "ImageSequence", "ImageSize", "PanZoom", "RandomPosition",
                            "ClearOldImage", "ImageSameMonitor"})},
      {"Backdrop", Keys("Set", {"BackgroundColor", "BackdropBlur", "Back_Mode_UseColor", "Back_Image_Filename",
                                "Back_Image_UseTiled"})},
      {"Captions", Keys("Caption", {"Position", "X", "Y", "CaptionSource", "FontName", "FontSize", "FontColor",
                                    "FontBold", "FontItalic", "FontUnderline", "CaptionOutline", "ForceHide"})},
      {"Ending the show", Keys("Set", {"MouseMove", "MousePress", "KeyboardPress", "OnlyEscKeyExit", "ShowCursor",
                                       "KeyControl"})},
      {"Music", Keys("Set", {"PlayMusic", "RandomMusic", "LoopMusic"})},
  };
  return groups;
}

// Splits a meaning such as "Order: 0 in turn, 1 at random" with range 0 to 1 into the pairs 0 "in
// turn" and 1 "at random". An empty result means the setting has no such list.
std::vector<std::pair<int32_t, std::string>> OptionChoices(const SettingKey& key) {
  const SettingType type = key.Type();
  if (type != SettingType::Byte && type != SettingType::Integer) return {};
  const SettingKey::Range range = key.Allowed();
  const std::string meaning = key.meaning;
  const size_t colon = meaning.find(": ");
  // At most ten values are treated as a list; a wider range is a plain number.
  if (colon == std::string::npos || range.high - range.low > 9) return {};
  // Each number opens its words, at the list's start or after ", " or "; ".
  std::vector<size_t> starts;
  size_t from = colon + 2;
  for (int32_t n = range.low; n <= range.high; ++n) {
    const std::string number = std::to_string(n) + " ";
    size_t at = from;
    // Skips a number that merely occurs inside the words, such as the "0 " within "10 seconds". A
    // hit past the start lies at least one character beyond colon + 2, so at - 2 stays inside the
    // text.
    while ((at = meaning.find(number, at)) != std::string::npos && at != colon + 2 &&
           meaning.compare(at - 2, 2, ", ") != 0 && meaning.compare(at - 2, 2, "; ") != 0)
      ++at;
    // One missing number discards the whole list, so a partial set of choices is not returned.
    if (at == std::string::npos) return {};
    starts.push_back(at);
    from = at + number.size();
  }
  std::vector<std::pair<int32_t, std::string>> choices;
  for (size_t i = 0; i < starts.size(); ++i) {
    const int32_t n = range.low + int32_t(i);
    const size_t begin = starts[i] + std::to_string(n).size() + 1;
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : meaning.size();
    choices.emplace_back(n, Trimmed(meaning.substr(begin, end - begin)));
  }
  return choices;
}

std::string OptionLabel(const SettingKey& key) {
  std::string label = key.meaning;
  // With choices found, the label is only the part before the colon: "Order" in the example above.
  if (!OptionChoices(key).empty()) label.erase(label.find(": "));
  if (key.Type() == SettingType::Boolean) {
    // A tick box says what ticking it does, and in brackets what leaving it does, without the
    // names of other keys the table's words refer to.
    if (label.starts_with("1: ")) label.erase(0, 3);
    // "plays music; 0: stays silent" becomes "plays music (unticked: stays silent)"; the 5 is the
    // length of "; 0: ".
    if (const size_t off = label.find("; 0: "); off != std::string::npos)
      label = label.substr(0, off) + " (unticked: " + label.substr(off + 5) + ")";
    for (size_t at = 0; (at = label.find(' ', at)) != std::string::npos;) {
      const size_t end = std::min(label.find_first_of(" )", at + 1), label.size());
      const std::string word = label.substr(at + 1, end - at - 1);
      const SettingKey* named = FindSettingKey(key.section, word);
      // Only the exact spelling of a key's name is cut, together with the space before it. The
      // position then stays put, because the next space has moved up to it.
      if (named && word == named->name)
        label.erase(at, end - at);
      else
        ++at;
    }
  }
  // The cast matters because toupper is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  if (!label.empty()) label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

}  // namespace tarnix

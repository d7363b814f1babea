#pragma once
// What the Options page offers, decided without a window: the settings keys a person making a
// saver sets, in groups, and the choices of the keys whose numbers each stand for one way.
#include <string>
#include <utility>
#include <vector>

#include "package/SettingsTable.h"

namespace tarnix {

struct OptionGroup {
  const char* title;
  std::vector<const SettingKey*> keys;
};

// The groups of the Options page, every key a row of the settings table.
const std::vector<OptionGroup>& OptionGroups();

// For a number key whose meaning names what each of its allowed numbers does ("how a picture is
// fitted: 0 shrink ...; 1 original size ..."), each number with its words; empty for any other key.
std::vector<std::pair<int32_t, std::string>> OptionChoices(const SettingKey& key);

// The words before the list of choices, or the whole meaning, starting with a capital letter.
std::string OptionLabel(const SettingKey& key);

}  // namespace tarnix

#pragma once
#include <string>

namespace tarnix {

// Every settings key with its section, type, allowed values, default and meaning, as
// `tarnix-build --list-settings` prints it.
std::string SettingsListing();

// The manual page tarnix-settings(5): the settings file's form and every key of the table.
std::string SettingsManPage();

}  // namespace tarnix

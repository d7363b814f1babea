#pragma once
#include <string>

namespace tarnix {

// The preference key of this saver: "Software\Qalendor\" + the program's file name as started.
std::string UserPreferenceKey();

// Lays the user's stored choices over SaverSetting (only called when a package is present). A missing key
// leaves the package settings; reading stops silently at the first value of another type. A value out
// of its range is ignored, with a word on standard error.
void ReadUserPreferences();

// The settings dialog's writer: stores the values the dialog owns from SaverSetting, creating the
// key when missing. Only when a package is present. A key that cannot be opened or created is skipped
// (false); values that cannot be saved into an open key raise TPreferenceError.
bool WriteUserPreferences();

}  // namespace tarnix

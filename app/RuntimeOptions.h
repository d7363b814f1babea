#pragma once
#include <optional>
#include <string>
#include <vector>

#include "package/SettingsTable.h"

namespace tarnix {

// What a command line adds to a saver in every mode: picture folders after its own list, and
// settings over its settings file and the user's preferences.
struct RuntimeOptions {
  std::vector<std::string> pictureFolders;  // folder entries: absolute, ending with "/"
  std::vector<SettingAssignment> settings;
};

// Takes every "--pictures DIR" and "--set [SECTION.]KEY=VALUE" out of `arguments`, wherever they
// stand (before or after the run-mode switch and --render), leaving the rest in order. Nothing, with
// `error` saying what is wrong, for a missing value, a path that is not a folder, or a setting the
// builder would refuse too. A folder that does not exist is taken: the show names it and goes on.
std::optional<RuntimeOptions> TakeRuntimeOptions(std::vector<std::string>& arguments, std::string& error);

}  // namespace tarnix

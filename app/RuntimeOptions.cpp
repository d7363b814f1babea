/*
 * Splits the command line in one pass: the two options and their values go into the result, the
 * other words into a list that replaces the caller's at the end.
 */
#include "app/RuntimeOptions.h"

#include <filesystem>

namespace tarnix {

std::optional<RuntimeOptions> TakeRuntimeOptions(std::vector<std::string>& arguments, std::string& error) {
  namespace fs = std::filesystem;
  RuntimeOptions options;
  std::vector<std::string> rest;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option != "--pictures" && option != "--set") {
      rest.push_back(option);
      continue;
    }
    if (i + 1 >= arguments.size()) {
      error = option + (option == "--set" ? " needs [SECTION.]KEY=VALUE" : " needs a folder");
      return std::nullopt;
    }
    // The next word is the value whatever it looks like, so "--pictures --set" asks for a folder
    // named "--set".
    const std::string& value = arguments[++i];
    if (option == "--set") {
      try {
        options.settings.push_back(ParseSettingAssignment(value));
      } catch (const TSettingError& refused) {
        error = "--set " + value + ": " + refused.what();
        return std::nullopt;
      }
      continue;
    }
    std::error_code failure;
    if (value.empty() || (fs::exists(value, failure) && !fs::is_directory(value, failure))) {
      error = "--pictures wants a folder, and \"" + value + "\" is none";
      return std::nullopt;
    }
    std::string folder = fs::absolute(value, failure).lexically_normal().string();
    // "pics/" keeps its slash through the normalising; "pics" gets one here.
    if (folder.back() != '/') folder.push_back('/');
    options.pictureFolders.push_back(std::move(folder));
  }
  // Reached only on success, so an error leaves the caller's arguments as they were.
  arguments = std::move(rest);
  return options;
}

}  // namespace tarnix

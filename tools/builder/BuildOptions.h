#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "package/SettingsTable.h"

namespace tarnix {

// A command line the builder cannot act on; the text says what is wrong.
class TBuildUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one run of the builder is asked to do.
struct BuildOptions {
  std::string outputPath;
  std::string runtimePath;  // empty: the runtime installed next to the builder
  std::string settingsPath;  // empty: start from an empty settings file (the runtime's defaults)
  std::string settingsName = "Setting.ini";
  std::vector<std::string> pictures;  // files or folders
  std::vector<std::string> links;     // folders the saver shows as they are when it runs
  std::vector<std::string> music;     // files or folders
  std::string readmePath;
  std::vector<std::string> otherFiles;
  std::string title;  // "ScrName" when not empty
  std::vector<SettingAssignment> setKeys;                       // checked --set values
  std::vector<std::pair<std::string, std::string>> captions;   // picture name, caption
  std::vector<std::pair<std::string, std::string>> effects;    // picture name, effect list
  std::vector<std::pair<std::string, std::string>> intervals;  // picture name, seconds
  bool recurse = true;     // picture and music folders with their sub-folders
  bool allowEmpty = false;  // a saver without pictures is no mistake
  bool hackEntry = false;  // also the screen-saver daemons' entries beside the output
  bool raw = false;
  bool quiet = false;
  unsigned checkThreads = 0;  // threads that decode the pictures; 0: CheckThreads()
  bool help = false;
  bool listSettings = false;
};

// Reads the builder's command line (without the program name).
BuildOptions ParseBuildArguments(const std::vector<std::string>& args);

// The --help text.
std::string BuildUsage();

}  // namespace tarnix

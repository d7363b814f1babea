#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/base/IniDocument.h"

namespace tarnix {

// Raised when a stored preference is missing, has another type than asked for, or cannot be saved.
class TPreferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The per-user preference store: a typed key/value store kept in one INI file,
// $XDG_CONFIG_HOME/qalendor/registry.ini (else ~/.config/qalendor/registry.ini). Each key path
// ("Software\Qalendor\my.scr", leading and trailing backslashes ignored, case-insensitive) is a section;
// each value carries its type ("dword:0000000a" or "sz:text"); the unnamed default value is "@".
std::string DefaultPreferenceFile();

class PreferenceKey {
 public:
  // Opens a key of the store in `storeFile`. Without `create` a missing key gives nothing; with it the
  // key is added (and saved) when missing, and a failure to save raises TPreferenceError.
  static std::optional<PreferenceKey> Open(const std::string& keyPath, bool create,
                                           const std::string& storeFile = DefaultPreferenceFile());

  bool ValueExists(const std::string& name) const;
  // Throw TPreferenceError when the value is missing or of the other type.
  uint32_t ReadDword(const std::string& name) const;
  std::string ReadString(const std::string& name) const;
  // Each write is saved at once (temp file + rename) over the latest content of the file.
  void WriteDword(const std::string& name, uint32_t value);
  void WriteString(const std::string& name, const std::string& value);
  // Several numbers saved together in one rewrite: all of them or, on a failure, none.
  void WriteDwords(const std::vector<std::pair<std::string, uint32_t>>& values);

 private:
  PreferenceKey(std::string storeFile, std::string section, IniDocument snapshot);
  void Write(const std::vector<std::pair<std::string, std::string>>& stored);

  std::string storeFile_;
  std::string section_;
  IniDocument values_;
};

}  // namespace tarnix

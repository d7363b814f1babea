#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix {

class IniDocument;

// A saver file that the runtime could not read back; nothing is left at the output path.
class TPackageWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One file to embed. `key` is its index key: a bare file name in which "**" stands for "=".
struct EmbeddedFile {
  std::string key;
  std::string sourcePath;            // read from disk when `bytes` is unset
  std::optional<std::string> bytes;  // the content itself
  bool raw = false;                  // the block holds the file's own bytes instead of a zip
};

// Writes a saver file: the runtime image, one block per embedded file, then the trailer
// "#tarnix#", the settings file name, "**" and a zip of the settings file. The blocks are
// indexed by absolute offsets in the settings' "zippos" and "notzip" sections.
class PackageWriter {
 public:
  // `settingsName` is the settings file's name in the trailer and inside its archive.
  explicit PackageWriter(std::string settingsName);

  void SetRuntimePath(std::string path);
  void SetRuntimeBytes(std::string bytes);
  void AddFile(EmbeddedFile file);
  // Another entry of the settings archive, unpacked beside the settings file at start-up.
  void AddSettingsArchiveEntry(std::string name, std::string bytes);

  // Called before each block is written, and once more with done == total at the end.
  using Progress = std::function<void(size_t done, size_t total, const std::string& key)>;

  // Writes the saver file to `outputPath` through a temporary file renamed at the end.
  // `settings` receives the index sections (any earlier index is replaced) and is embedded.
  // Throws TPackageWriteError for anything the runtime could not read back.
  void Write(const std::string& outputPath, IniDocument& settings, const Progress& progress = {}) const;

 private:
  std::string settingsName_;
  std::optional<std::string> runtimePath_;
  std::optional<std::string> runtimeBytes_;
  std::vector<EmbeddedFile> files_;
  std::vector<std::pair<std::string, std::string>> archiveEntries_;
};

// The reason `name` cannot be an index key or an archive entry the runtime extracts, or
// nothing when it can: a bare file name, no separators, not "." or "..", no "**", no control
// characters, not starting with ";" (an INI comment).
std::optional<std::string> RefuseEmbeddedName(std::string_view name);

// The file name an index key stands for: every "**" becomes "=".
std::string KeyToFileName(std::string_view key);
// The index key of a file name: every "=" becomes "**", which INI keys can hold.
std::string FileNameToKey(std::string_view fileName);

// A zip archive, in memory, holding each (name, bytes) entry: deflated, except pictures and music,
// which are compressed already and stored as they are.
std::string ZipEntries(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace tarnix

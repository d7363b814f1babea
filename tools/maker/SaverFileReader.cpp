/*
 * Turns a saver file into its settings and a set of unpacked files. The settings archive found
 * through the trailer is parsed first, because its "zippos" section gives the place of each
 * embedded block. Each block is then cut out of the file, unzipped unless "notzip" marks it as
 * plain, and written into the caller's folder. Package and system errors on the way come out as
 * TMakerError naming the saver.
 */
#include "tools/maker/SaverFileReader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "package/PackageReader.h"
#include "package/PackageWriter.h"
#include "tools/maker/MakerProject.h"

namespace tarnix {
namespace {

// Pictures and music hardly shrink in a zip and texts not a hundredfold: a block that unpacks to
// more is a decompression bomb.
uint64_t UnpackLimit(size_t blockBytes) { return uint64_t(blockBytes) * 100 + (uint64_t(1) << 20); }

// Cuts out the bytes from first up to but not including last: 1000 and 1500 give the 500 bytes
// 1000 to 1499. An offset missing from the index reads as 0, which the check on first or last
// refuses.
std::string Block(std::ifstream& file, int64_t size, int32_t first, int32_t last, const std::string& key) {
  if (first <= 0 || last <= first || int64_t(last) > size)
    throw TPackageError("the block of " + key + " lies outside the file");
  std::string bytes(size_t(last - first), '\0');
  // seekg does nothing on a stream whose fail bit is set, so the state is cleared before each
  // block.
  file.clear();
  file.seekg(first);
  if (!file.read(bytes.data(), std::streamsize(bytes.size()))) throw TPackageError("cannot read the block of " + key);
  return bytes;
}

}  // namespace

SaverFileContents ReadSaverFile(const std::string& saverPath, const std::string& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(saverPath, error)) throw TMakerError("cannot open " + saverPath + ": it is a folder, not a saver file");
  std::ifstream file(saverPath, std::ios::binary);
  if (!file) throw TMakerError("cannot open " + saverPath + ": no such file, or not readable");
  SaverFileContents contents;
  try {
    const std::optional<PackageTrailer> trailer = ReadPackageTrailer(file);
    if (!trailer) throw TMakerError(saverPath + " is no saver: it carries no pictures or settings");
    bool found = false;
    for (auto& [name, bytes] : UnzipEntries(trailer->archive, kMaxSettingsEntryBytes))
      if (name == trailer->settingsName) {
        contents.settings.LoadFromText(bytes);
        found = true;
      }
    if (!found) throw TPackageError("its settings archive lacks " + trailer->settingsName);

    file.clear();
    file.seekg(0, std::ios::end);
    const int64_t size = file.tellg();
    const IniDocument& settings = contents.settings;
    std::set<std::string> keys;
    // A block has two entries, key_1 for its start and key_2 for its end; the start alone makes a
    // key known.
    for (const std::string& entry : settings.ReadSection("zippos"))
      if (entry.ends_with("_1")) keys.insert(entry.substr(0, entry.size() - 2));
    for (const std::string& key : keys) {
      // The key decides where the file is written, so a name that SafeFileName would alter is
      // refused, not quietly replaced.
      const std::string name = SafeFileName(KeyToFileName(key));
      if (name.empty() || name != KeyToFileName(key)) throw TPackageError("unusable file name in the package: " + key);
      std::string bytes = Block(file, size, settings.ReadInteger("zippos", key + "_1", 0),
                                settings.ReadInteger("zippos", key + "_2", 0), key);
      if (!settings.ReadBool("notzip", key, false)) {
        auto entries = UnzipEntries(bytes, UnpackLimit(bytes.size()));
        if (entries.size() != 1) throw TPackageError("the block of " + key + " does not hold one file");
        bytes = std::move(entries.front().second);
      }
      WriteNewFile(folder + name, bytes);
      contents.files[key] = folder + name;
    }
  } catch (const TPackageError& error) {
    throw TMakerError("cannot open " + saverPath + ": " + error.what());
  } catch (const std::system_error& error) {
    throw TMakerError("cannot open " + saverPath + ": " + error.what());
  }
  // The offsets fit this saver file only and have no use once the blocks are unpacked.
  contents.settings.EraseSection("zippos");
  contents.settings.EraseSection("notzip");
  return contents;
}

}  // namespace tarnix

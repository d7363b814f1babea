#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnix {

// A package or an embedded file that cannot be read or unpacked.
class TPackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The package is looked for in this many bytes at the end of the program's file.
inline constexpr int64_t PackageWindowSize = 150000;

// Unit start-up: ProgramFile (when empty), TempFolder (the private working folder, created mode 0700, or
// empty when it is refused) and the "tmp" folder inside TempFolder.
void InitFolders();

// No real settings file (or other entry of the settings archive) comes anywhere near this; a
// larger one is a decompression bomb.
inline constexpr uint64_t kMaxSettingsEntryBytes = uint64_t(8) << 20;

// Looks for the trailer "#tarnix#" name "**" zip in the last PackageWindowSize bytes of ProgramFile (the
// whole file when it is shorter). Sets PackagePresent, RunAsExe, PackageStream and SettingsFilePath and
// unpacks the settings archive into TempFolder. A damaged archive or an unusable working folder raises
// TPackageError.
void OpenPackage();

// What the trailer of a saver file holds: the settings file's (bare) name and the zip archive it is in.
struct PackageTrailer {
  std::string settingsName;
  std::string archive;
};

// Looks for the trailer "#tarnix#" name "**" zip in the last PackageWindowSize bytes of `file` (the
// whole file when it is shorter). Nothing for a file without a package (a runtime alone); raises
// TPackageError for a package cut short or a trailer that names no usable settings file.
std::optional<PackageTrailer> ReadPackageTrailer(std::istream& file);

// Every entry of a zip archive held in memory, under its bare file name (SafeFileName; entries that
// name nothing usable are skipped), in the archive's order. Raises TPackageError for a damaged
// archive or an entry larger than `limit` bytes.
std::vector<std::pair<std::string, std::string>> UnzipEntries(std::string_view archive, uint64_t limit);

// Copies the embedded file indexed under `key` ("zippos" key_1/key_2, "notzip" key) out of PackageStream
// to `targetPath` (through targetPath + "~"); a zip block is unpacked into `destFolder` (empty: TempFolder).
// A file that is not embedded (offsets 0, missing, or an empty or reversed block) writes nothing. Raises
// TPackageError when the block runs past the end of the file, cannot be unpacked, or the target lies
// outside TempFolder.
void ExtractEmbeddedFile(const std::string& key, const std::string& targetPath, const std::string& destFolder);

// Writes `bytes` to a new file at `path` (mode 0600), first removing whatever is there: a link
// planted there is removed, never followed. A failure part-way removes the file. Raises
// TPackageError naming the reason.
void WriteNewFile(const std::string& path, std::string_view bytes);

// Unpacks every entry of a zip file flat into `destFolder` (empty: TempFolder) under its bare file name,
// overwriting existing files. Entries whose name is empty, "." or ".." are skipped. Raises TPackageError for
// a file that is not a zip archive or a damaged entry.
void UnzipArchive(const std::string& archivePath, const std::string& destFolder);

// The package step of ResolveMediaPath: `path` becomes TempFolder + its bare file name; the file is
// extracted by `key` when it is not there yet. True when the file exists now.
bool ExtractListedFile(std::string& path, const std::string& key);

// Extracts a "(Resource) " or "(External) " list entry into TempFolder; nothing without a package.
// Raises on failure.
void ExtractResourceEntry(const std::string& entry);

// True when a trusted decoder library of the installation's own is present (FindProgramLibrary).
// Nothing from a package is ever written to a library folder or loaded.
bool PrepareDecoderLibrary();

// Unit shut-down: deletes every file directly inside TempFolder and TempFolder + "tmp/".
void CleanTempFolders();

// Deletes every file directly inside `folder`; sub-folders stay; every error is swallowed.
void DeleteFilesIn(const std::string& folder);

// The bare file name of a name from a package or settings file: the text after the last "/", "\" or ":".
// Empty when nothing usable is left ("", "." or ".."), so the caller refuses it.
std::string SafeFileName(const std::string& name);

}  // namespace tarnix

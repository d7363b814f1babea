#include "package/PackageReader.h"

#include "package/PackageMarker.h"
#include "package/ProgramLibraries.h"
#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/ElfImage.h"
#include "toolkit/base/ProgramPath.h"
#include "toolkit/base/TextCase.h"
#include "toolkit/base/WorkingFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarnix {
namespace {

// What the working folder's file system keeps free whatever a package asks for.
constexpr uint64_t kDiskMargin = uint64_t(64) << 20;

constexpr std::string_view kSeparator = "**";

// Opens `path` for writing as a new file, replacing whatever was there (even a read-only file) and never
// following a link planted in its place. Files of the working folder are private to the user.
int CreateReplacing(const std::string& path) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw TPackageError("cannot create " + path + ": " + std::strerror(errno));
  return fd;
}

void WriteAll(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw TPackageError("cannot write " + path + ": " + std::strerror(errno));
    data += n;
    size -= size_t(n);
  }
}

// Closes the file on every path; a failing close of a written file is an error.
struct FileCloser {
  int fd;
  const std::string& path;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
  void Close() {
    const int f = fd;
    fd = -1;
    if (::close(f) != 0) throw TPackageError("cannot write " + path + ": " + std::strerror(errno));
  }
};


std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Only the working folder itself may receive files from a package.
std::string CheckedDestination(const std::string& destFolder) {
  if (TempFolder.empty()) throw TPackageError("the private working folder is not available");
  const std::string dest = destFolder.empty() ? TempFolder : WithSlash(destFolder);
  if (dest != TempFolder) throw TPackageError("refusing to unpack outside the working folder: " + dest);
  return dest;
}

void CheckTarget(const std::string& targetPath) {
  const std::string name = ExtractFileName(targetPath);
  if (TempFolder.empty() || ExtractFilePath(targetPath) != TempFolder || SafeFileName(name) != name)
    throw TPackageError("refusing to write outside the working folder: " + targetPath);
}

using ZipArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipEntry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Calls `visit(index, name)` for each entry of `zip` under its bare file name (SafeFileName); an
// entry without a usable name is passed over.
template <typename Visit>
void EachNamedEntry(zip_t* zip, Visit visit) {
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* stored = zip_get_name(zip, zip_uint64_t(i), 0);
    if (!stored) throw TPackageError(std::string("damaged archive: ") + zip_strerror(zip));
    const std::string name = SafeFileName(stored);
    if (!name.empty()) visit(zip_uint64_t(i), name);
  }
}

// The size the archive declares for an entry, refused above `limit`; `what` names the entry.
uint64_t DeclaredSize(zip_t* zip, zip_uint64_t index, const std::string& what, uint64_t limit) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw TPackageError("damaged archive entry " + what + ": " + zip_strerror(zip));
  if (stat.size > limit)
    throw TPackageError("archive entry " + what + " is too large (" + std::to_string(stat.size) + " bytes)");
  return stat.size;
}

ZipEntry OpenEntry(zip_t* zip, zip_uint64_t index, const std::string& what) {
  ZipEntry entry(zip_fopen_index(zip, index, 0), zip_fclose);
  if (!entry) throw TPackageError("damaged archive entry " + what + ": " + zip_strerror(zip));
  return entry;
}

// Entries made on a Unix system carry their mode in the high 16 bits; others the DOS read-only bit.
bool StoredReadOnly(zip_t* zip, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) return false;
  if (system == ZIP_OPSYS_UNIX) return (attributes >> 16 & 0200) == 0 && (attributes >> 16) != 0;
  return (attributes & 0x01) != 0;
}

// Raises unless the working folder's file system keeps kDiskMargin free after `bytes` more. When
// the free space cannot be told, the writes themselves report a full disk.
void CheckRoom(const std::string& folder, uint64_t bytes, const std::string& what) {
  struct statvfs fs{};
  if (::statvfs(folder.c_str(), &fs) != 0) return;
  const uint64_t free = uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
  if (free < kDiskMargin || free - kDiskMargin < bytes)
    throw TPackageError("not enough free space in " + folder + " to unpack " + what + " (" + std::to_string(bytes) +
                        " bytes)");
}

// Runs `write` on a new file at `target`; a failure part-way removes the file before it is raised.
template <typename Write>
void WriteWholeOrNothing(const std::string& target, Write write) {
  FileCloser file{CreateReplacing(target), target};
  try {
    write(file.fd);
    file.Close();
  } catch (...) {
    if (file.fd >= 0) ::close(std::exchange(file.fd, -1));
    ::unlink(target.c_str());
    throw;
  }
}

// Unpacks one entry, never past the size the archive declares for it (more is a damaged archive)
// and never past `limit`.
void UnpackEntry(zip_t* zip, zip_uint64_t index, const std::string& target, uint64_t limit) {
  const uint64_t size = DeclaredSize(zip, index, target, limit);
  CheckRoom(ExtractFilePath(target), size, target);
  const ZipEntry entry = OpenEntry(zip, index, target);
  WriteWholeOrNothing(target, [&](int fd) {
    char buffer[65536];
    for (uint64_t written = 0;;) {
      // One byte more than declared is asked for, to see whether the entry runs on.
      const uint64_t want = std::min<uint64_t>(sizeof buffer, size - written + 1);
      const zip_int64_t n = zip_fread(entry.get(), buffer, want);
      if (n < 0) throw TPackageError("damaged archive entry " + target + ": " + zip_file_strerror(entry.get()));
      if (n == 0) break;
      written += uint64_t(n);
      if (written > size) throw TPackageError("damaged archive entry " + target + ": longer than declared");
      WriteAll(fd, buffer, size_t(n), target);
    }
  });
  ::chmod(target.c_str(), StoredReadOnly(zip, index) ? 0400 : 0600);
}

// Copies `size` bytes of PackageStream from `first` into a new file at `target`.
void CopyBlock(int64_t first, uint64_t size, const std::string& target, const std::string& key) {
  WriteWholeOrNothing(target, [&](int fd) {
    PackageStream.clear();
    PackageStream.seekg(first);
    std::vector<char> buffer(65536);
    for (uint64_t left = size; left > 0;) {
      const std::streamsize chunk = std::streamsize(std::min<uint64_t>(left, buffer.size()));
      if (!PackageStream.read(buffer.data(), chunk)) throw TPackageError("cannot read the block of " + key);
      WriteAll(fd, buffer.data(), size_t(chunk), target);
      left -= uint64_t(chunk);
    }
  });
}

// UnzipArchive with a bound on each entry's size.
void UnzipBounded(const std::string& archivePath, const std::string& destFolder, uint64_t limit) {
  const std::string dest = CheckedDestination(destFolder);
  int error = 0;
  ZipArchive zip(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error), zip_discard);
  if (!zip) {
    zip_error_t why;
    zip_error_init_with_code(&why, error);
    const std::string text = zip_error_strerror(&why);
    zip_error_fini(&why);
    throw TPackageError("cannot unpack " + archivePath + ": " + text);
  }
  // Folders are not recreated: every entry lands in the folder under its bare name.
  EachNamedEntry(zip.get(), [&](zip_uint64_t index, const std::string& name) {
    UnpackEntry(zip.get(), index, dest + name, limit);
  });
}

}  // namespace

std::string SafeFileName(const std::string& name) {
  std::string bare = ExtractFileName(name);
  if (bare == "." || bare == ".." || bare.find('\0') != std::string::npos) return {};
  return bare;
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
  WriteWholeOrNothing(path, [&](int fd) { WriteAll(fd, bytes.data(), bytes.size(), path); });
}

void InitFolders() {
  if (ProgramFile.empty()) ProgramFile = OwnProgramPath();
  TempFolder = PrivateWorkingFolderPath();
  if (!EnsurePrivateFolder(TempFolder)) TempFolder.clear();
  if (!TempFolder.empty()) EnsurePrivateFolder(TempFolder + "tmp/");
}

namespace {

// What follows the marker in the last PackageWindowSize bytes of `file`; nothing without a marker.
std::optional<std::string> TrailerText(std::istream& file) {
  file.clear();
  file.seekg(0, std::ios::end);
  const int64_t size = file.tellg();
  // A program file shorter than the window is read whole.
  const int64_t start = size > PackageWindowSize ? size - PackageWindowSize : 0;
  std::string window(size_t(std::max<int64_t>(size - start, 0)), '\0');
  file.seekg(start);
  file.read(window.data(), std::streamsize(window.size()));
  const std::string packageMarker = PackageMarker();
  const size_t marker = file ? window.find(packageMarker) : std::string::npos;
  if (marker == std::string::npos) {
    // A runtime is its program image alone; more bytes without a trailer are a package cut short
    // (a bad copy), which must not pass for a runtime without one.
    const std::optional<uint64_t> image = ElfImageEnd(file);
    if (image && *image != uint64_t(size)) throw TPackageError("damaged saver file: its package is missing or cut short");
    return std::nullopt;
  }
  return window.substr(marker + packageMarker.size());
}

PackageTrailer ParseTrailer(std::string_view rest) {
  const size_t separator = rest.find(kSeparator);
  if (separator == std::string_view::npos) throw TPackageError("the package has no settings file name");
  const std::string written(rest.substr(0, separator));
  PackageTrailer trailer;
  trailer.settingsName = SafeFileName(written);
  trailer.archive = rest.substr(separator + kSeparator.size());
  if (trailer.settingsName.empty()) throw TPackageError("the package names an unusable settings file: " + written);
  if (trailer.archive.empty()) throw TPackageError("the package's settings archive is empty");
  return trailer;
}

}  // namespace

std::optional<PackageTrailer> ReadPackageTrailer(std::istream& file) {
  const std::optional<std::string> rest = TrailerText(file);
  if (!rest) return std::nullopt;
  return ParseTrailer(*rest);
}

std::vector<std::pair<std::string, std::string>> UnzipEntries(std::string_view archive, uint64_t limit) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  ZipArchive zip(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr, zip_discard);
  if (!zip) {
    if (source) zip_source_free(source);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw TPackageError("damaged archive: " + text);
  }
  zip_error_fini(&error);
  std::vector<std::pair<std::string, std::string>> entries;
  EachNamedEntry(zip.get(), [&](zip_uint64_t index, const std::string& name) {
    const uint64_t size = DeclaredSize(zip.get(), index, name, limit);
    const ZipEntry entry = OpenEntry(zip.get(), index, name);
    // One byte more than declared is asked for, to see whether the entry runs on.
    std::string bytes(size_t(size) + 1, '\0');
    const zip_int64_t read = zip_fread(entry.get(), bytes.data(), bytes.size());
    if (read != zip_int64_t(size))
      throw TPackageError("damaged archive entry " + name + ": " +
                          (read < 0 ? std::string(zip_file_strerror(entry.get())) : "not as long as declared"));
    bytes.resize(size_t(size));
    entries.emplace_back(name, std::move(bytes));
  });
  return entries;
}

void OpenPackage() {
  PackagePresent = false;
  RunAsExe = false;
  if (PackageStream.is_open()) PackageStream.close();
  PackageStream.clear();
  PackageStream.open(ProgramFile, std::ios::binary);
  if (!PackageStream) {
    PackageStream.close();
    PackageStream.clear();
    return;
  }
  std::optional<std::string> rest;
  try {
    rest = TrailerText(PackageStream);
  } catch (...) {
    PackageStream.close();
    PackageStream.clear();
    throw;
  }
  if (!rest) {
    PackageStream.close();
    PackageStream.clear();
    return;
  }
  PackagePresent = true;
  RunAsExe = UpperCase(ExtractFileExt(ProgramFile)) == ".EXE";

  const PackageTrailer trailer = ParseTrailer(*rest);
  const std::string& name = trailer.settingsName;
  const std::string dest = CheckedDestination("");
  CheckRoom(dest, trailer.archive.size(), name + "~");
  WriteNewFile(dest + name + "~", trailer.archive);
  UnzipBounded(dest + name + "~", dest, kMaxSettingsEntryBytes);
  SettingsFilePath = dest + name;
}

void UnzipArchive(const std::string& archivePath, const std::string& destFolder) {
  UnzipBounded(archivePath, destFolder, UINT64_MAX);
}

void ExtractEmbeddedFile(const std::string& key, const std::string& targetPath, const std::string& destFolder) {
  if (!SettingsIni) return;
  const int32_t first = SettingsIni->ReadInteger("zippos", key + "_1", 0);
  const int32_t last = SettingsIni->ReadInteger("zippos", key + "_2", 0);
  // Zero, negative, empty or reversed ranges name no block: the file is not embedded.
  if (first <= 0 || last <= first) return;
  CheckTarget(targetPath);
  const std::string dest = CheckedDestination(destFolder);
  if (!PackageStream.is_open()) throw TPackageError("no package to extract " + key + " from");
  PackageStream.clear();
  PackageStream.seekg(0, std::ios::end);
  const int64_t size = PackageStream.tellg();
  if (int64_t(last) > size) throw TPackageError("the block of " + key + " runs past the end of the file");

  // A raw block lands twice: as the block copy and as the file itself.
  const bool raw = SettingsIni->ReadBool("notzip", key, false);
  const uint64_t blockSize = uint64_t(last) - uint64_t(first);
  CheckRoom(dest, raw ? 2 * blockSize : blockSize, targetPath);
  const std::string copy = targetPath + "~";
  CopyBlock(first, blockSize, copy, key);
  if (raw)
    CopyBlock(first, blockSize, targetPath, key);
  else
    UnzipArchive(copy, dest);
}

bool ExtractListedFile(std::string& path, const std::string& key) {
  const std::string name = SafeFileName(path);
  path = TempFolder + name;
  if (TempFolder.empty() || name.empty()) return false;
  if (!FileExists(path)) {
    try {
      ExtractEmbeddedFile(key, path, "");
    } catch (...) {
      // An embedded file that cannot be extracted is simply not usable.
    }
  }
  if (!FileExists(path)) return false;
  ::chmod(path.c_str(), 0600);  // a read-only entry must still be deletable and replaceable
  return true;
}

void ExtractResourceEntry(const std::string& entry) {
  if (!PackagePresent) return;
  std::string key = entry;
  std::string name = ReplaceAll(entry, "**", "=");
  for (std::string_view prefix : {"(Resource) ", "(External) "}) {
    if (name.starts_with(prefix)) {
      StripPrefix(name, prefix, true);
      StripPrefix(key, prefix, true);
    }
  }
  const std::string bare = SafeFileName(name);
  if (bare.empty()) throw TPackageError("unusable file name in the package: " + entry);
  if (TempFolder.empty()) throw TPackageError("the private working folder is not available");
  ExtractEmbeddedFile(key, TempFolder + bare, "");
}

bool PrepareDecoderLibrary() { return !FindProgramLibrary(DecoderLibraryName).empty(); }

void CleanTempFolders() {
  if (TempFolder.empty()) return;
  DeleteFilesIn(TempFolder);
  DeleteFilesIn(TempFolder + "tmp/");
}

void DeleteFilesIn(const std::string& folder) {
  try {
    std::vector<std::string> files;
    ListFiles(folder, "*.*", files, true);
    const std::string dir = WithSlash(folder);
    for (const std::string& name : files) ::unlink((dir + name).c_str());
  } catch (...) {
    // Cleaning is best effort; a file in use simply stays.
  }
}

}  // namespace tarnix

#include "package/PackageWriter.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <system_error>

#include "package/PackageMarker.h"
#include "package/PackageReader.h"
#include "platform/SystemFolders.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"
#include "toolkit/base/TextCase.h"

namespace tarnix {
namespace {

std::string ZipErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// The output file while it is being written: a temporary file beside the target, removed unless
// the write completes and it is renamed over the target. Errors name the target, the file the
// person asked for.
class PendingFile {
 public:
  explicit PendingFile(const std::string& target) : target_(target), path_(target + ".XXXXXX") {
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) throw TPackageWriteError("cannot write " + target_ + ": " + std::strerror(errno));
  }
  ~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int64_t size() const { return size_; }

  void Append(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw TPackageWriteError("cannot write " + target_ + ": " + std::strerror(errno));
      bytes.remove_prefix(static_cast<size_t>(n));
      size_ += n;
    }
  }

  // The last `count` bytes written so far (fewer when the file is shorter).
  std::string Tail(int64_t count) const {
    count = std::min(count, size_);
    std::string bytes(static_cast<size_t>(count), '\0');
    if (pread(fd_, bytes.data(), bytes.size(), size_ - count) != count)
      throw TPackageWriteError("cannot read back what was written to " + target_);
    return bytes;
  }

  void Commit(mode_t mode) {
    if (fchmod(fd_, mode) != 0 || fsync(fd_) != 0 || close(fd_) != 0) {
      fd_ = -1;
      throw TPackageWriteError("cannot finish " + target_ + ": " + std::strerror(errno));
    }
    fd_ = -1;
    if (rename(path_.c_str(), target_.c_str()) != 0)
      throw TPackageWriteError("cannot write " + target_ + ": " + std::strerror(errno));
    committed_ = true;
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  int64_t size_ = 0;
  bool committed_ = false;
};

std::string ContentOf(const EmbeddedFile& file) {
  if (file.bytes) return *file.bytes;
  std::optional<std::string> bytes = ReadFileBytes(file.sourcePath);
  if (!bytes) throw TPackageWriteError("cannot read " + file.sourcePath);
  return std::move(*bytes);
}

void CheckNames(const std::string& settingsName, const std::vector<EmbeddedFile>& files,
                const std::vector<std::pair<std::string, std::string>>& archiveEntries) {
  if (auto reason = RefuseEmbeddedName(settingsName))
    throw TPackageWriteError("settings file name \"" + settingsName + "\": " + *reason);
  // Names compare case-insensitively in the index; two files under one name would share a block.
  std::set<std::string> seen{LowerCase(settingsName)};
  auto claim = [&](const std::string& fileName, const std::string& shown) {
    if (!seen.insert(LowerCase(fileName)).second) throw TPackageWriteError("two files named \"" + shown + "\"");
  };
  for (const auto& [name, bytes] : archiveEntries) {
    if (auto reason = RefuseEmbeddedName(name))
      throw TPackageWriteError("archive entry \"" + name + "\": " + *reason);
    claim(name, name);
  }
  for (const EmbeddedFile& file : files) {
    if (auto reason = RefuseEmbeddedName(KeyToFileName(file.key)))
      throw TPackageWriteError("file \"" + file.key + "\": " + *reason);
    if (file.key.find('=') != std::string::npos)
      throw TPackageWriteError("index key \"" + file.key + "\": an INI key cannot hold \"=\"; write it as \"**\"");
    claim(KeyToFileName(file.key), file.key);
  }
  // The runtime copies each block to the file's name followed by "~" before unpacking it.
  for (const std::string& name : seen)
    if (seen.count(name + "~"))
      throw TPackageWriteError("\"" + name + "~\" would take the place of the working copy of \"" + name + "\"");
}

// Photographs and music are compressed already: deflating them again costs most of a build's time
// (level 9 runs at a few tens of megabytes a second) and gains a percent or two, so their zip
// entries are stored.
bool AlreadyCompressed(const std::string& name) {
  static const std::set<std::string> kCompressed = {".jpg", ".jpeg", ".png", ".gif", ".webp", ".heic",
                                                    ".heif", ".avif", ".mp3", ".ogg", ".oga"};
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && kCompressed.contains(LowerCase(name.substr(dot)));
}

}  // namespace

std::optional<std::string> RefuseEmbeddedName(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name == "." || name == "..") return "not a file name";
  if (name.find_first_of("/\\:") != std::string_view::npos) return "not a bare file name";
  if (name.find("**") != std::string_view::npos) return "contains \"**\"";
  if (name.front() == ';') return "starts with \";\"";
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "contains a control character";
  // The working folder keeps these two folders of its own.
  if (SameText(name, "tmp") || SameText(name, "lock")) return "reserved name";
  return std::nullopt;
}

std::string KeyToFileName(std::string_view key) { return ReplaceAll(key, "**", "="); }

std::string FileNameToKey(std::string_view fileName) { return ReplaceAll(fileName, "=", "**"); }

std::string ZipEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw TPackageWriteError("zip: " + ZipErrorText(&error));
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    throw TPackageWriteError("zip: " + ZipErrorText(&error));
  }
  zip_source_keep(buffer);  // read the finished archive back after zip_close
  auto fail = [&](const std::string& what) {
    std::string text = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw TPackageWriteError("zip: " + text);
  };
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) fail(name);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      zip_source_free(source);
      fail(name);
    }
    if (AlreadyCompressed(name))
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    else
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  }
  if (zip_close(archive) < 0) fail("closing");

  std::string result;
  zip_stat_t stat;
  bool ok = zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            zip_source_open(buffer) == 0;
  if (ok) {
    result.resize(static_cast<size_t>(stat.size));
    ok = zip_source_read(buffer, result.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (!ok) throw TPackageWriteError("zip: cannot read the finished archive");
  return result;
}

PackageWriter::PackageWriter(std::string settingsName) : settingsName_(std::move(settingsName)) {}

void PackageWriter::SetRuntimePath(std::string path) {
  runtimePath_ = std::move(path);
  runtimeBytes_.reset();
}

void PackageWriter::SetRuntimeBytes(std::string bytes) {
  runtimeBytes_ = std::move(bytes);
  runtimePath_.reset();
}

void PackageWriter::AddFile(EmbeddedFile file) { files_.push_back(std::move(file)); }

void PackageWriter::AddSettingsArchiveEntry(std::string name, std::string bytes) {
  archiveEntries_.emplace_back(std::move(name), std::move(bytes));
}

void PackageWriter::Write(const std::string& outputPath, IniDocument& settings,
                          const Progress& progress) const {
  CheckNames(settingsName_, files_, archiveEntries_);
  if (!runtimePath_ && !runtimeBytes_) throw TPackageWriteError("no runtime given");
  for (const EmbeddedFile& file : files_)
    if (!file.bytes && access(file.sourcePath.c_str(), R_OK) != 0)
      throw TPackageWriteError("cannot read " + file.sourcePath + ": " + std::strerror(errno));

  PendingFile out(outputPath);
  if (runtimeBytes_) {
    out.Append(*runtimeBytes_);
  } else {
    // The copy records the library folder of the installation it comes from.
    std::optional<std::string> image = ReadFileBytes(*runtimePath_);
    if (!image) throw TPackageWriteError("cannot read " + *runtimePath_ + ": " + std::strerror(errno));
    RecordLibraryFolder(*image, LibraryFolderOf(*runtimePath_, *image));
    out.Append(*image);
  }

  // The index holds signed 32-bit offsets; an index left from an earlier build would be wrong.
  settings.EraseSection("zippos");
  settings.EraseSection("notzip");
  for (size_t i = 0; i < files_.size(); ++i) {
    const EmbeddedFile& file = files_[i];
    if (progress) progress(i, files_.size(), file.key);
    std::string content = ContentOf(file);
    // An empty raw block would have equal offsets, which the reader takes for "not embedded".
    bool raw = file.raw && !content.empty();
    int64_t first = out.size();
    out.Append(raw ? content : ZipEntries({{KeyToFileName(file.key), content}}));
    int64_t last = out.size();
    if (last > std::numeric_limits<int32_t>::max())
      throw TPackageWriteError("the saver file would pass 2 GiB at \"" + file.key + "\"");
    settings.WriteString("zippos", file.key + "_1", std::to_string(first));
    settings.WriteString("zippos", file.key + "_2", std::to_string(last));
    if (raw) settings.WriteString("notzip", file.key, "1");
  }

  std::vector<std::pair<std::string, std::string>> archive{{settingsName_, settings.SaveToText()}};
  archive.insert(archive.end(), archiveEntries_.begin(), archiveEntries_.end());
  const std::string marker = PackageMarker();
  std::string trailer = marker + settingsName_ + "**" + ZipEntries(archive);
  int64_t trailerSize = static_cast<int64_t>(trailer.size());
  if (trailerSize > PackageWindowSize)
    throw TPackageWriteError("the settings archive takes " + std::to_string(trailerSize) +
                             " bytes with its trailer; at most " + std::to_string(PackageWindowSize) +
                             " fit where the runtime looks for it");

  // The runtime reads the last PackageWindowSize bytes and takes the first marker in them. When an
  // earlier marker (even one running into the trailer) would lie in that window, zero bytes in front
  // of the trailer fill the window's head instead.
  int64_t head = PackageWindowSize - trailerSize;
  std::string window = out.Tail(head) + trailer.substr(0, marker.size() - 1);
  if (window.find(marker) != std::string::npos) out.Append(std::string(static_cast<size_t>(head), '\0'));
  out.Append(trailer);

  if (progress) progress(files_.size(), files_.size(), settingsName_);
  out.Commit(0755);
}

}  // namespace tarnix

#pragma once
// Hand-made package fixtures: a program image, raw or zipped blocks at known offsets, and the trailer
// "#tarnix#" name "**" zip. Each test gets its own working folder, library folder and preference store.
#include "package/RunState.h"
#include "tests/base/ScratchFolder.h"

#include <sys/stat.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarnix::testing {

struct ZipItem {
  std::string name;
  std::string bytes;
  bool readOnly = false;
  bool stored = false;  // no compression, so the archive size follows the content size
};

// A zip archive made by libzip in memory-backed form: written to a scratch file and read back.
inline std::string MakeZip(const std::vector<ZipItem>& items) {
  ScratchFolder dir;
  const std::string path = dir.Folder() + "a.zip";
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("zip_open failed");
  for (const ZipItem& item : items) {
    zip_source_t* source = zip_source_buffer(zip, item.bytes.data(), item.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, item.name.c_str(), source, ZIP_FL_ENC_RAW);
    if (index < 0) throw std::runtime_error(std::string("zip_file_add: ") + zip_strerror(zip));
    if (item.stored) zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     (item.readOnly ? 0100444u : 0100644u) << 16);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
  return ReadBytes(path);
}

// The bytes of a saver file under construction.
class SaverBytes {
 public:
  explicit SaverBytes(size_t programSize) : bytes_(programSize, 'P') {}
  // Appends one block and returns its offsets [first, last).
  std::pair<int64_t, int64_t> AddBlock(const std::string& block) {
    const int64_t first = int64_t(bytes_.size());
    bytes_ += block;
    return {first, int64_t(bytes_.size())};
  }
  void Append(const std::string& raw) { bytes_ += raw; }
  void AddTrailer(const std::string& settingsName, const std::string& archive) {
    bytes_ += "#tarnix#" + settingsName + "**" + archive;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class PackageTest : public ::testing::Test {
 protected:
  PackageTest() : config_("XDG_CONFIG_HOME", dir_.Folder() + "config") {
    std::filesystem::create_directories(dir_.Path() / "work" / "tmp");
    std::filesystem::create_directories(dir_.Path() / "bin");
    std::filesystem::create_directories(dir_.Path() / "lib");
    ::chmod((dir_.Folder() + "work").c_str(), 0700);
    ResetRunState();
    TempFolder = dir_.Folder() + "work/";
    SystemFolder = dir_.Folder() + "lib/";
    ProgramFile = dir_.Folder() + "bin/saver.scr";
  }
  ~PackageTest() override { ResetRunState(); }

  std::string Work(const std::string& name = "") const { return TempFolder + name; }
  void WriteProgram(const SaverBytes& saver) const { WriteBytes(ProgramFile, saver.Bytes()); }

  // Every file below the scratch folder that lies outside the working folder, the program and the
  // preference store: should stay empty whatever a package holds.
  std::vector<std::string> FilesOutsideTheWorkingFolder() const {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
      const std::string path = entry.path().string();
      if (entry.is_directory() || path.starts_with(TempFolder) || path == ProgramFile ||
          path.starts_with(dir_.Folder() + "config/"))
        continue;
      stray.push_back(path);
    }
    return stray;
  }

  ScratchFolder dir_;
  EnvScope config_;
};

}  // namespace tarnix::testing

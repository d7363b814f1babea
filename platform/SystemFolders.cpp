#include "platform/SystemFolders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/TextRoutines.h"
#include "toolkit/base/ProgramPath.h"
#include "toolkit/base/WorkingFolder.h"

namespace tarnix {
namespace {

constexpr size_t kTagSize = 32;     // the bytes that find the record in a program's file
constexpr size_t kFolderSize = 4096;  // room for the folder and its terminating zero

}  // namespace

// A saver file is a byte copy of the runtime, so the runtime's file carries a place in which the
// writer of a saver file records the installation's library folder: a copy placed anywhere still
// finds the libraries of the installation it was made from. The tag exists only here, in the
// initialiser, so that it occurs exactly once in the program's file; volatile keeps the compiler
// from taking the zeros that follow it for constants.
#define TARNIX_RECORD_TAG "\x7f" "tarnix library folder record\x01\x02"
static_assert(sizeof(TARNIX_RECORD_TAG) == kTagSize);
extern "C" {
[[gnu::used]] volatile char tarnix_library_folder_record[kTagSize + kFolderSize] = TARNIX_RECORD_TAG;
}

namespace {

std::string Tag() {
  std::string tag(kTagSize, '\0');
  for (size_t i = 0; i < kTagSize; ++i) tag[i] = tarnix_library_folder_record[i];
  return tag;
}

std::string OwnRecordedFolder() {
  std::string folder;
  for (size_t i = kTagSize; i < sizeof(tarnix_library_folder_record) && tarnix_library_folder_record[i]; ++i)
    folder += tarnix_library_folder_record[i];
  return folder;
}

std::string BesideFolder(const std::string& programPath) { return ExtractFilePath(programPath) + "../lib/tarnix/"; }

}  // namespace

std::string GetExeFolder() { return ExtractFilePath(OwnProgramPath()); }

std::vector<std::string> LibrarySearchFolders() {
  std::vector<std::string> folders;
  for (const std::string& folder :
       {OwnRecordedFolder(), BesideFolder(OwnProgramPath()), std::string(TARNIX_INSTALL_LIBRARY_FOLDER)})
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  return folders;
}

std::string GetTempFolder() { return SystemTempFolder(); }

std::string LibraryFolderOf(const std::string& runtimePath, const std::string& image) {
  std::error_code error;
  const std::filesystem::path beside = std::filesystem::canonical(BesideFolder(runtimePath), error);
  if (!error && std::filesystem::is_directory(beside, error)) return beside.string() + "/";
  return RecordedLibraryFolder(image);
}

std::string RecordedLibraryFolder(const std::string& image) {
  const size_t at = image.find(Tag());
  if (at == std::string::npos || image.size() - at < kTagSize + kFolderSize) return "";
  const char* folder = image.data() + at + kTagSize;
  return std::string(folder, strnlen(folder, kFolderSize));
}

bool RecordLibraryFolder(std::string& image, const std::string& folder) {
  const size_t at = image.find(Tag());
  if (at == std::string::npos || image.size() - at < kTagSize + kFolderSize || folder.size() >= kFolderSize)
    return false;
  std::string slot(kFolderSize, '\0');
  slot.replace(0, folder.size(), folder);
  image.replace(at + kTagSize, kFolderSize, slot);
  return true;
}

}  // namespace tarnix

/*
 * Builds the temporary and per-user folder paths from the environment and user id, and leaves
 * creating and vetting a folder to EnsurePrivateFolder, the one function here that touches the
 * disk.
 */
#include "toolkit/base/WorkingFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tarnix {

std::string SystemTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string PrivateWorkingFolderPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    std::string folder = runtime;
    if (folder.back() != '/') folder += '/';
    return folder + "Tarnix/";
  }
  return SystemTempFolder() + "Tarnix-" + std::to_string(::getuid()) + "/";
}

bool EnsurePrivateFolder(const std::string& folder) {
  // With a trailing slash lstat would follow a symlink, so slashes are removed first; a lone "/"
  // stays.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  // An existing entry is no failure yet: the checks below decide whether it will do.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // lstat, not stat: a symlink planted in a shared temporary folder must not redirect our files.
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace tarnix

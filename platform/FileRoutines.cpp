/*
 * Answers questions about files and folders through POSIX calls and writes whole files. The
 * queries report failure as false, an empty list or the unchanged path, whereas writing raises an
 * error that carries the system's error number.
 */
#include "platform/FileRoutines.h"

#include "platform/TextRoutines.h"
#include "toolkit/base/FileBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace tarnix {

bool FileExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list,
               bool withExtension) {
  list.clear();
  std::string dir = folder;
  if (dir.empty() || dir.back() != '/') dir += '/';
  // The handle closes the folder on every way out, including an exception from a growing list.
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
  if (!handle) return;
  // "*.*" means every file, with or without a dot, as on the system the mask comes from.
  const bool all = mask == "*.*" || mask == "*";
  while (const dirent* entry = ::readdir(handle.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st{};
    // Flags of 0 follow links, so a link to a folder is skipped like a folder, and a link whose
    // target is gone fails the call and is skipped too.
    if (::fstatat(::dirfd(handle.get()), name.c_str(), &st, 0) != 0 || S_ISDIR(st.st_mode)) continue;
    // FNM_PERIOD makes a leading dot match only a dot written in the mask: "*.jpg" passes over
    // ".a.jpg", while "*.*" never gets here and lists it.
    if (!all && ::fnmatch(mask.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    if (withExtension) list.push_back(name);
    else {
      const size_t dot = name.rfind('.');
      list.push_back(dot == std::string::npos ? name : name.substr(0, dot));
    }
  }
}

void WriteTextToFile(std::string_view bytes, const std::string& path) {
  // An existing file keeps its old content in this case, as the truncating open is not reached.
  if (bytes.empty()) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + path);
  if (!WriteAll(fd, bytes)) {
    // Kept before closing, since close may overwrite errno.
    const int saved = errno;
    ::close(fd);
    throw std::system_error(saved, std::generic_category(), "cannot write " + path);
  }
  // Some file systems report a failed write only on closing, so this result counts as well.
  if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "cannot write " + path);
}

std::string ShellDisplayName(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return path;
  std::string name = ExtractFileName(path);
  // A path that ends in a slash has no file-name part, so it is shown whole.
  if (name.empty()) return path;
  if (name.size() > 260) name.resize(260);
  return name;
}

}  // namespace tarnix

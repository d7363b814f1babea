#include "platform/TrustedLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

namespace tarnix {

namespace fs = std::filesystem;

namespace {

// Why the entry at `path` (absolute, without links) lets someone else change what is loaded;
// empty when it does not. `passSticky`: a sticky folder of root's may be passed through.
std::string EntryProblem(const fs::path& path, bool passSticky) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return path.string() + " cannot be examined: " + std::strerror(errno);
  if (passSticky && S_ISDIR(info.st_mode) && info.st_uid == 0 && (info.st_mode & S_ISVTX)) return {};
  if (info.st_uid != 0 && info.st_uid != ::geteuid())
    return path.string() + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  if (info.st_mode & S_IWOTH) return path.string() + " is writable by others";
  if (info.st_mode & S_IWGRP) return path.string() + " is writable by its group";
  return {};
}

// Why the folder `folder` (absolute, without links) or one above it is not safe.
std::string FolderChainProblem(const fs::path& folder) {
  if (std::string problem = EntryProblem(folder, false); !problem.empty()) return problem;
  for (fs::path above = folder; above.has_relative_path();) {
    above = above.parent_path();
    if (std::string problem = EntryProblem(above, true); !problem.empty()) return problem;
  }
  return {};
}

void ReportRefusal(const std::string& folder, const std::string& problem) {
  static std::mutex guard;
  static std::set<std::string> reported;
  std::lock_guard lock(guard);
  if (!reported.insert(folder).second) return;
  std::cerr << "tarnix: libraries in " << folder << " are not loaded: " << problem
            << " (a library, its folder and every folder above it must belong to root or to you and be"
               " writable by no one else)\n";
}

std::string FolderText(const fs::path& path) {
  const std::string folder = path.parent_path().string();
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::string LibraryTrustProblem(const std::string& path) {
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (error) return path + " cannot be resolved: " + error.message();
  if (std::string problem = EntryProblem(real, false); !problem.empty()) return problem;
  if (std::string problem = FolderChainProblem(real.parent_path()); !problem.empty()) return problem;
  // A link is only as safe as the folder that holds it: whoever may write there may change it.
  const fs::path named = fs::canonical(fs::absolute(path, error).parent_path(), error);
  if (error) return path + " cannot be resolved: " + error.message();
  return named == real.parent_path() ? std::string() : FolderChainProblem(named);
}

std::string TrustedLibraryFile(const std::string& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return {};
  if (const std::string problem = LibraryTrustProblem(path); !problem.empty()) {
    ReportRefusal(FolderText(fs::absolute(path, error).lexically_normal()), problem);
    return {};
  }
  return fs::canonical(path, error).string();
}

std::string FindTrustedLibrary(const std::string& fileName, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string file = TrustedLibraryFile(folder.back() == '/' ? folder + fileName : folder + "/" + fileName);
    if (!file.empty()) return file;
  }
  return {};
}

}  // namespace tarnix

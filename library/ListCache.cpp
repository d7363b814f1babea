#include "library/ListCache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "library/PathHash.h"
#include "toolkit/base/FileBytes.h"

namespace tarnix {
namespace {

// The file's first line; a file of another layout is never mistaken for a list.
constexpr std::string_view kHeader = "tarnix picture list 1\n";

}  // namespace

std::string DefaultCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return std::string(cache) + "/tarnix/";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tarnix/";
  return {};
}

bool EnsureCacheFolder(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

std::string ListCacheFile(const std::string& cacheFolder, const std::string& root) {
  char name[40];
  std::snprintf(name, sizeof name, "pictures-%016llx.list", static_cast<unsigned long long>(PathHash(root)));
  return cacheFolder + name;
}

// Layout: the header line, the root and a newline, then each picture's path below the root
// followed by a zero byte (names may hold newlines, never zero bytes).
CacheRead ReadListCache(const std::string& file, const std::string& root,
                        const std::function<void(std::string_view folder, std::string_view name)>& add) {
  const std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) return CacheRead::Missing;
  std::string_view text = *bytes;
  const std::string rootLine = root + "\n";
  if (!text.starts_with(kHeader)) return CacheRead::Damaged;
  text.remove_prefix(kHeader.size());
  if (!text.starts_with(rootLine)) return CacheRead::Damaged;
  text.remove_prefix(rootLine.size());
  if (!text.empty() && text.back() != '\0') return CacheRead::Damaged;  // cut short
  // Checked whole before any picture is handed on, so that a damaged file adds nothing.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    const std::string_view path = text.substr(at, end - at);
    if (path.empty() || path.front() == '/' || path.back() == '/') return CacheRead::Damaged;
    at = end + 1;
  }
  std::string folder = root;
  std::string_view lastRelative;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    const std::string_view path = text.substr(at, end - at);
    const size_t slash = path.rfind('/');
    const std::string_view relative = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    if (relative != lastRelative) {
      folder.assign(root).append(relative);
      lastRelative = relative;
    }
    add(folder, path.substr(relative.size()));
    at = end + 1;
  }
  return CacheRead::Read;
}

void WriteListCache(const std::string& file, const std::string& root, const PicturePaths& paths) {
  std::string text(kHeader);
  text.append(root).push_back('\n');
  for (size_t i = 0; i < paths.Count(); ++i) {
    text.append(paths.Folder(i).substr(root.size())).append(paths.Name(i));
    text.push_back('\0');
  }
  WriteFileAtomically(file, text);
}

}  // namespace tarnix

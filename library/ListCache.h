#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "library/PicturePaths.h"

namespace tarnix {

// Where the library keeps what it learns between runs: $XDG_CACHE_HOME/tarnix/, else
// ~/.cache/tarnix/, ending with "/". Empty when neither can be named.
std::string DefaultCacheFolder();

// Creates the cache folder (and the folders above it) for the user alone. False, with errno set,
// when it cannot be made.
bool EnsureCacheFolder(const std::string& folder);

// The cache file that holds the picture list of the folder tree `root`.
std::string ListCacheFile(const std::string& cacheFolder, const std::string& root);

enum class CacheRead { Missing, Damaged, Read };

// Reads the cached list of `root` from `file`, calling `add` with each picture's folder (a full
// path ending with "/") and name, in the order they were written. A file made for another folder,
// cut short or otherwise not in the cache's form gives Damaged, and `add` is not called at all.
CacheRead ReadListCache(const std::string& file, const std::string& root,
                        const std::function<void(std::string_view folder, std::string_view name)>& add);

// Writes the list of `root` (every picture of `paths` lies below it) to `file`, replacing the old one
// at once. Throws std::system_error when it cannot be written.
void WriteListCache(const std::string& file, const std::string& root, const PicturePaths& paths);

}  // namespace tarnix

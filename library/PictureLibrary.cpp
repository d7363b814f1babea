/*
 * Builds one growing list of pictures from single entries and whole folder trees. Scan runs on the
 * worker thread in two rounds: the first takes the entries in list order, each tree from its cache
 * file or, failing that, from a walk; the second walks again the trees that came from the cache.
 * The worker adds pictures through Append, under the mutex that Count and At also take. The
 * destructor sets stop_, which both loops test and the walk is given, then joins the worker.
 */
#include "library/PictureLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "library/FolderWalker.h"
#include "library/ListCache.h"
#include "library/PathHash.h"

namespace tarnix {

PictureLibrary::PictureLibrary(std::vector<LibraryItem> items, Options options)
    : items_(std::move(items)),
      options_(std::move(options)),
      hasFolders_(std::any_of(items_.begin(), items_.end(), [](const LibraryItem& item) { return item.folder; })) {
  // A list of single pictures is complete at once; only folders need the worker.
  if (hasFolders_) {
    // Started in the constructor body, when the members Scan uses have all been constructed.
    worker_ = std::thread([this] { Scan(); });
    return;
  }
  for (const LibraryItem& item : items_) paths_.Add({}, item.text);
  scanning_ = false;
}

PictureLibrary::~PictureLibrary() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

std::vector<std::string> PictureLibrary::Folders() const {
  std::vector<std::string> folders;
  for (const LibraryItem& item : items_)
    if (item.folder) folders.push_back(item.text);
  return folders;
}

size_t PictureLibrary::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_.Count();
}

PictureLibrary::Picture PictureLibrary::At(size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // An index below Count() keeps naming the same picture, because entries are only appended. An
  // empty folder marks an entry added by its own text.
  return {paths_.Path(index), paths_.Folder(index).empty()};
}

void PictureLibrary::WaitUntilScanned() const {
  std::unique_lock<std::mutex> lock(mutex_);
  scanned_.wait(lock, [this] { return !scanning_.load(); });
}

size_t PictureLibrary::MemoryUse() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sizeof(*this) + paths_.MemoryUse();
}

void PictureLibrary::Append(std::string_view folder, std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  paths_.Add(folder, name);
}

void PictureLibrary::Report(const std::string& path, const std::string& reason) {
  // Only the path decides what counts as told: a second problem with the same path is dropped even
  // when its reason differs.
  if (options_.report && reported_.insert(path).second) options_.report(path + ": " + reason);
}

void PictureLibrary::Scan() {
  useCache_ = !options_.cacheFolder.empty();
  if (useCache_ && !EnsureCacheFolder(options_.cacheFolder)) {
    Report(options_.cacheFolder, std::string("cannot make the cache folder (") + std::strerror(errno) +
                                     "); picture folders are read afresh at every start");
    useCache_ = false;
  }
  // Trees read from the cache, walked again once every entry has something to show.
  struct Known {
    std::string root;
    std::vector<uint64_t> hashes;  // sorted
  };
  std::vector<Known> refresh;
  for (const LibraryItem& item : items_) {
    if (stop_) break;
    if (!item.folder) {
      Append({}, item.text);
      continue;
    }
    struct stat info;
    if (useCache_ && ::stat(item.text.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      const std::string file = ListCacheFile(options_.cacheFolder, item.text);
      Known known{item.text, {}};
      const CacheRead read = ReadListCache(file, item.text, [&](std::string_view folder, std::string_view name) {
        Append(folder, name);
        known.hashes.push_back(PathHash(folder, name));
      });
      if (read == CacheRead::Read) {
        std::sort(known.hashes.begin(), known.hashes.end());
        refresh.push_back(std::move(known));
        continue;
      }
      // Missing and Damaged both go on to Walk. A damaged file has added nothing, so the walk
      // cannot list its pictures twice.
      if (read == CacheRead::Damaged)
        Report(file, "the cached picture list is damaged; the folder " + item.text + " is read again");
    }
    Walk(item.text, {});
  }
  for (const Known& known : refresh) {
    if (stop_) break;
    Walk(known.root, known.hashes);
  }
  if (!stop_ && Count() == 0 && options_.report)
    options_.report("no pictures to show in the picture list or its folders; the screen stays on the background");
  {
    // The flag changes under the mutex so that a waiter cannot test it, miss the notification and
    // then sleep for good. A stopped scan gets here too.
    std::lock_guard<std::mutex> lock(mutex_);
    scanning_ = false;
  }
  scanned_.notify_all();
}

void PictureLibrary::Walk(const std::string& root, const std::vector<uint64_t>& known) {
  PicturePaths found;  // the whole tree as it is now, for the cache
  FolderWalk walk;
  walk.onPicture = [&](const std::string& folder, const std::string& name) {
    found.Add(folder, name);
    // A cached picture that is gone from the disk stays in this show's list, but `found` lacks it,
    // so the rewritten cache drops it for the next start.
    if (!std::binary_search(known.begin(), known.end(), PathHash(folder, name))) Append(folder, name);
  };
  walk.onProblem = [&](const std::string& path, const std::string& reason) {
    Report(path, reason + "; the show goes on without it");
  };
  walk.stop = &stop_;
  const bool readable = WalkPictureFolder(root, walk);
  // A stopped walk may have seen only part of the tree; writing that would replace a fuller cache
  // file.
  if (stop_ || !readable) return;
  if (found.Count() == 0)
    Report(root, "no pictures in this folder or below it (pictures are found by extension: .jpg, .png, .gif, ...)");
  if (!useCache_) return;
  try {
    WriteListCache(ListCacheFile(options_.cacheFolder, root), root, found);
  } catch (const std::system_error& error) {
    Report(options_.cacheFolder, std::string("cannot write the picture cache (") + error.what() + ")");
  }
}

}  // namespace tarnix

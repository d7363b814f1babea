#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "library/PicturePaths.h"

namespace tarnix {

// One entry of a picture list: a picture of its own (kept as written, for the media lists to
// resolve), or a folder standing for every picture below it.
struct LibraryItem {
  std::string text;  // the entry, or the folder's full path ending with "/"
  bool folder = false;
};

// The pictures of a picture list with its folders opened up: the list grows on a worker thread
// while the show already runs, entry by entry in list order and each folder tree in natural order.
// A folder tree read before comes from the cache at once and is walked again behind it, so new
// pictures join this show and the next start finds the cache up to date. A list without folders
// is complete at once, without a worker. Count and At may be called from any thread while the
// worker runs; the list only grows.
class PictureLibrary {
 public:
  struct Options {
    std::string cacheFolder;  // empty: no cache is read or written (a rendered show)
    // One line for a person (a folder that cannot be read, an empty library); from the worker.
    std::function<void(const std::string&)> report;
  };

  struct Picture {
    std::string path;
    bool listEntry = false;  // a picture entry of the list itself, not found in a folder
  };

  PictureLibrary(std::vector<LibraryItem> items, Options options);
  ~PictureLibrary();  // stops the worker and waits for it
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  bool HasFolders() const { return hasFolders_; }
  // The folder entries, in list order.
  std::vector<std::string> Folders() const;

  size_t Count() const;
  Picture At(size_t index) const;
  bool Scanning() const { return scanning_.load(); }
  // Blocks until the worker has found everything it will find.
  void WaitUntilScanned() const;
  size_t MemoryUse() const;

 private:
  void Scan();
  void Append(std::string_view folder, std::string_view name);
  // Walks `root`, adding the pictures that `known` (sorted path hashes) lacks; writes the cache.
  void Walk(const std::string& root, const std::vector<uint64_t>& known);
  void Report(const std::string& path, const std::string& reason);

  const std::vector<LibraryItem> items_;
  const Options options_;
  const bool hasFolders_;
  // Worker only.
  bool useCache_ = false;
  std::set<std::string> reported_;  // every problem is told once

  mutable std::mutex mutex_;
  mutable std::condition_variable scanned_;
  PicturePaths paths_;  // the worker writes under mutex_ and reads without it (it is the only writer)
  std::atomic<bool> scanning_{true};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace tarnix

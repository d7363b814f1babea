#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// The picture of `path` fitted into a square of `size` pixels, keeping its proportions (a JPEG is
// decoded at the smallest scale that still fills the square). Raises TGraphicError saying why a
// file cannot be shown.
Bitmap MakeThumbnail(const std::string& path, int32_t size);

// One finished request: the thumbnail, or why the file cannot be shown.
struct Thumbnail {
  std::string path;
  Bitmap bitmap;       // empty when `error` says why
  std::string error;
};

// Thumbnails made on threads of their own, so that a window listing thousands of photographs keeps
// answering while they are decoded, and several at once, so that the list fills as fast as the
// machine decodes. The workers start the requests in the order asked for; each finishes when its
// picture is made, so one asked for later may finish first. The window takes the finished ones on
// its own thread.
class ThumbnailQueue {
 public:
  // What makes one thumbnail: MakeThumbnail, or a stand-in a test drives.
  using Maker = std::function<Bitmap(const std::string& path, int32_t size)>;

  // As many workers as the machine has processors this program may run on, at least one and at
  // most 8 (more would only hold more pictures in memory at once).
  static int32_t MachineWorkers();

  // `ready` runs on a worker after each thumbnail, on several workers at once: it may only hand on
  // to the window's thread (for example with g_idle_add), which then calls TakeReady.
  ThumbnailQueue(int32_t size, std::function<void()> ready, int32_t workers = MachineWorkers(), Maker make = MakeThumbnail);
  // Stops the workers after the pictures they are making; what is still queued is dropped.
  ~ThumbnailQueue();
  ThumbnailQueue(const ThumbnailQueue&) = delete;
  ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

  // Asks for the thumbnail of `path`, once: a path asked for before (finished or not) is skipped.
  void Request(const std::string& path);
  // The thumbnails finished since the last call, in the order they were finished.
  std::vector<Thumbnail> TakeReady();
  // Waits until every request so far is finished or dropped.
  void WaitIdle();
  // Requests not taken yet: queued, being made, or made.
  size_t Pending() const;

 private:
  void Work();

  const int32_t size_;
  const std::function<void()> ready_;
  const Maker make_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::string> queue_;
  std::unordered_set<std::string> asked_;  // every path requested
  std::vector<Thumbnail> done_;
  size_t inHand_ = 0;    // requests taken by a worker, until the window has been told of them
  size_t decoding_ = 0;  // of those, the ones not among the finished yet
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace tarnix

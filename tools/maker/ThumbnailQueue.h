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

// Thumbnails made on a thread of their own, in the order asked for, so that a window listing
// thousands of photographs keeps answering while they are decoded. The window takes the finished
// ones on its own thread.
class ThumbnailQueue {
 public:
  // `ready` runs on the worker after each thumbnail: it may only hand on to the window's thread
  // (for example with g_idle_add), which then calls TakeReady.
  ThumbnailQueue(int32_t size, std::function<void()> ready);
  // Stops the worker after the picture it is decoding; what is still queued is dropped.
  ~ThumbnailQueue();
  ThumbnailQueue(const ThumbnailQueue&) = delete;
  ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

  // Asks for the thumbnail of `path`, once: a path asked for before (finished or not) is skipped.
  void Request(const std::string& path);
  // The thumbnails finished since the last call, in the order they were made.
  std::vector<Thumbnail> TakeReady();
  // Waits until every request so far is finished or dropped.
  void WaitIdle();
  // Requests not taken yet: queued, being made, or made.
  size_t Pending() const;

 private:
  void Work();

  const int32_t size_;
  const std::function<void()> ready_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::string> queue_;
  std::unordered_set<std::string> asked_;  // every path requested
  std::vector<Thumbnail> done_;
  bool busy_ = false;      // a request is in hand, until the window has been told of it
  bool decoding_ = false;  // until its thumbnail is among the finished ones
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace tarnix

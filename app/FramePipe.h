#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Hands raw frames (rows packed, 3 bytes a pixel) to a pipe from a thread of its own, so that the
// caller composes the next frame while the reader takes this one. Each frame is copied once, into
// a buffer of a small ring, and the pipe is given the buffer's pages (vmsplice), not a copy of
// them: the reader copies straight from the ring. A buffer is written again only once so many
// bytes have followed it into the pipe that none of it can still be there.
//
// A frame repeated is the same buffer given again: unchanged frames cost no copy and take no
// memory, so many of them may wait while the caller is busy (loading the next picture) and the
// reader goes on at its own pace.
class FramePipe {
 public:
  // fd is the pipe's writing end; the caller keeps it and closes it after Finish.
  FramePipe(int fd, int32_t width, int32_t height);
  ~FramePipe();  // drops what waits, after the frame in hand
  FramePipe(const FramePipe&) = delete;
  FramePipe& operator=(const FramePipe&) = delete;

  // Queues frame (of the size given at the start); raises when the reader stopped taking frames.
  void Write(const Bitmap& frame);
  // Queues the frame written last once more.
  void Repeat();
  // Waits until everything queued is in the pipe; raises when the reader stopped taking frames.
  void Finish();

 private:
  struct Buffer {
    uint8_t* Pixels = nullptr;
    size_t Queued = 0;     // uses waiting for the writer
    uint64_t FreeAt = 0;   // bytes in the pipe after which its last use has surely been read
  };
  void Push(size_t buffer, std::unique_lock<std::mutex>& lock);
  void Work();
  void RaiseFailure();  // with mutex_ held

  int fd_;
  int32_t width_, height_;
  size_t frameBytes_;
  size_t mappedBytes_;
  uint64_t pipeBytes_;
  std::vector<Buffer> buffers_;
  size_t last_ = SIZE_MAX;  // the buffer of the frame written last

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<size_t> queue_;
  uint64_t spliced_ = 0;  // bytes given to the pipe so far
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread writer_;
};

}  // namespace tarnix

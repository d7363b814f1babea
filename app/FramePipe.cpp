#include "app/FramePipe.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "app/FrameQueueLimits.h"
#include "toolkit/gfx/PixelMemory.h"

namespace tarnix {

FramePipe::FramePipe(int fd, int32_t width, int32_t height)
    : fd_(fd), width_(width), height_(height), frameBytes_(size_t(width) * size_t(height) * 3) {
  if (frameBytes_ == 0) throw std::logic_error("a video of no pixels");
  const long pipeSize = fcntl(fd_, F_GETPIPE_SZ);
  if (pipeSize <= 0) throw std::runtime_error("cannot hand frames to ffmpeg: not a pipe");
  pipeBytes_ = uint64_t(pipeSize);
  // Enough buffers that the oldest has always left the pipe by the time the others are in it, and
  // one more for the frame being copied, and those that may wait.
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const size_t stride = (frameBytes_ + page - 1) / page * page;
  const size_t count = (pipeBytes_ + frameBytes_ - 1) / frameBytes_ + 2 + std::min(kExtraFrameBuffers, kExtraFrameBytes / stride);
  mappedBytes_ = stride * count;
  // Mapped, not allocated: pages the pipe still holds when the ring is unmapped stay as they were,
  // where memory handed back to the allocator could be reused and overwritten under the reader.
  // In 2 MiB pages, a frame's buffer is first touched in a few faults, not 1,500, and the pipe
  // takes its pages in fewer, larger steps.
  void* memory = nullptr;
  try {
    memory = MapPixels(mappedBytes_);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("cannot hand frames to ffmpeg: out of memory");
  }
  buffers_.resize(count);
  for (size_t i = 0; i < count; ++i) buffers_[i].Pixels = static_cast<uint8_t*>(memory) + i * stride;
  writer_ = std::thread([this] { Work(); });
}

FramePipe::~FramePipe() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
  UnmapPixels(buffers_[0].Pixels, mappedBytes_);
}

void FramePipe::RaiseFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void FramePipe::Write(const Bitmap& frame) {
  if (frame.Width() != width_ || frame.Height() != height_)
    throw std::logic_error("a frame of " + std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) +
                           " for a video of " + std::to_string(width_) + "x" + std::to_string(height_));
  std::unique_lock lock(mutex_);
  size_t free = SIZE_MAX;
  changed_.wait(lock, [&] {
    if (failure_) return true;
    if (queue_.size() >= kFrameQueueDepth) return false;
    for (size_t i = 0; i < buffers_.size() && free == SIZE_MAX; ++i)
      if (buffers_[i].Queued == 0 && spliced_ >= buffers_[i].FreeAt) free = i;
    return free != SIZE_MAX;
  });
  RaiseFailure();
  lock.unlock();
  // The writer leaves a buffer alone while no use of it is queued.
  const size_t rowBytes = size_t(width_) * 3;
  uint8_t* to = buffers_[free].Pixels;
  if (frame.Stride() == rowBytes) {
    std::memcpy(to, frame.Row(0), frameBytes_);
  } else {
    for (int32_t y = 0; y < height_; ++y, to += rowBytes) std::memcpy(to, frame.Row(y), rowBytes);
  }
  lock.lock();
  Push(free, lock);
}

void FramePipe::Repeat() {
  if (last_ == SIZE_MAX) throw std::logic_error("no frame to repeat");
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || queue_.size() < kFrameQueueDepth; });
  RaiseFailure();
  Push(last_, lock);
}

void FramePipe::Push(size_t buffer, std::unique_lock<std::mutex>& lock) {
  ++buffers_[buffer].Queued;
  queue_.push_back(buffer);
  last_ = buffer;
  lock.unlock();
  changed_.notify_all();
}

void FramePipe::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || queue_.empty(); });
  RaiseFailure();
}

void FramePipe::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (stopping_) return;
    const size_t buffer = queue_.front();
    lock.unlock();
    const uint8_t* from = buffers_[buffer].Pixels;
    size_t left = frameBytes_;
    while (left > 0) {
      iovec piece{const_cast<uint8_t*>(from), left};
      const ssize_t n = vmsplice(fd_, &piece, 1, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        lock.lock();
        failure_ = std::make_exception_ptr(std::runtime_error("ffmpeg stopped taking frames"));
        changed_.notify_all();
        return;
      }
      from += n;
      left -= size_t(n);
    }
    lock.lock();
    queue_.pop_front();
    spliced_ += frameBytes_;
    --buffers_[buffer].Queued;
    buffers_[buffer].FreeAt = spliced_ + pipeBytes_;
    changed_.notify_all();
  }
}

}  // namespace tarnix

#include "app/PngEncoderPool.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/FrameQueueLimits.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {

PngEncoderPool::PngEncoderPool(unsigned workers) {
  workers = std::max(workers, 1u);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

// Frames wait in bitmaps of the pool: two a worker and a few more, so that the workers go on while
// the caller is held up (loading the next picture).
bool PngEncoderPool::MayAddBitmap(const Bitmap& frame) const {
  const size_t bytes = frame.Stride() * size_t(frame.Height());
  const size_t least = 2 * workers_.size();
  return frames_.size() < least + std::min(kExtraFrameBuffers, kExtraFrameBytes / bytes);
}

PngEncoderPool::~PngEncoderPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void PngEncoderPool::RaiseFailure() {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void PngEncoderPool::Save(const Bitmap& frame, std::string path) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    return failure_ || (queue_.size() < kFrameQueueDepth && (!spare_.empty() || MayAddBitmap(frame)));
  });
  RaiseFailure();
  if (spare_.empty()) {
    frames_.push_back(std::make_unique<Bitmap>());
    spare_.push_back(frames_.back().get());
  }
  Bitmap* copy = spare_.back();
  spare_.pop_back();
  lock.unlock();
  *copy = frame;  // keeps the bitmap's memory: no fresh pages per frame
  lock.lock();
  last_ = std::make_shared<Encoded>();
  Queue({copy, last_, std::move(path)}, lock);
}

void PngEncoderPool::SaveAgain(std::string path) {
  std::unique_lock lock(mutex_);
  if (!last_) throw std::logic_error("no frame to save again");
  changed_.wait(lock, [this] { return queue_.size() < kFrameQueueDepth || failure_; });
  RaiseFailure();
  Queue({nullptr, last_, std::move(path)}, lock);
}

void PngEncoderPool::Queue(Job job, std::unique_lock<std::mutex>& lock) {
  queue_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
}

void PngEncoderPool::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  RaiseFailure();
}

void PngEncoderPool::Work() {
  std::vector<uint8_t> rows;
  std::unique_lock lock(mutex_);
  for (;;) {
    // A worker without work holds no frame's memory: a render of few frames a second keeps little.
    if (queue_.empty()) rows = std::vector<uint8_t>();
    // Frames already queued are written even when the pool is being destroyed.
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    std::exception_ptr failure;
    if (job.Frame) {
      try {
        job.Png->Bytes = EncodePng(*job.Frame, rows);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      spare_.push_back(job.Frame);
      job.Png->Done = true;
      job.Png->Failed = bool(failure);
      changed_.notify_all();
    } else {
      // The frame's first file is taken before its repeats, so its encoding is under way.
      lock.lock();
      changed_.wait(lock, [&job] { return job.Png->Done; });
    }
    const bool encoded = !job.Png->Failed;
    lock.unlock();
    // The bytes stay as they are once done.
    if (encoded) {
      try {
        SavePngBytes(job.Png->Bytes, job.Path);
      } catch (...) {
        failure = std::current_exception();
      }
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    --busy_;
    changed_.notify_all();
  }
}

}  // namespace tarnix

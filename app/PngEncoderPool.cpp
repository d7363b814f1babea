#include "app/PngEncoderPool.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "toolkit/gfx/Codecs.h"

namespace tarnix {

PngEncoderPool::PngEncoderPool(unsigned workers) {
  workers = std::max(workers, 1u);
  // Each worker has a frame in hand and one more waits for it.
  for (unsigned i = 0; i < 2 * workers; ++i) {
    frames_.push_back(std::make_unique<Bitmap>());
    spare_.push_back(frames_.back().get());
  }
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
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
  changed_.wait(lock, [this] { return !spare_.empty() || failure_; });
  RaiseFailure();
  Bitmap* copy = spare_.back();
  spare_.pop_back();
  lock.unlock();
  *copy = frame;  // keeps the bitmap's memory: no fresh pages per frame
  lock.lock();
  queue_.push_back({copy, std::move(path)});
  lock.unlock();
  changed_.notify_all();
}

void PngEncoderPool::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  RaiseFailure();
}

void PngEncoderPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Frames already queued are written even when the pool is being destroyed.
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      SavePng(*job.Frame, job.Path);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    spare_.push_back(job.Frame);
    --busy_;
    changed_.notify_all();
  }
}

}  // namespace tarnix

#include "tools/maker/ThumbnailQueue.h"

#include <algorithm>
#include <utility>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/PictureKind.h"

namespace tarnix {

Bitmap MakeThumbnail(const std::string& path, int32_t size) {
  Bitmap picture;
  if (SniffPictureKind(path) == PictureKind::Jpeg) {
    LoadJpegToBitmap(picture, path, size, size);
  } else {
    Picture loaded;
    loaded.LoadFromFile(path);
    picture = loaded.GetBitmap();
  }
  if (picture.Empty()) throw TGraphicError(path + ": not a picture that can be shown");
  const double scale = std::min(1.0, double(size) / double(std::max(picture.Width(), picture.Height())));
  const int32_t width = std::max(1, int32_t(picture.Width() * scale + 0.5));
  const int32_t height = std::max(1, int32_t(picture.Height() * scale + 0.5));
  if (width == picture.Width() && height == picture.Height()) return picture;
  Bitmap thumbnail(width, height);
  SmoothStretchDraw(thumbnail, thumbnail.Bounds(), picture);
  return thumbnail;
}

ThumbnailQueue::ThumbnailQueue(int32_t size, std::function<void()> ready)
    : size_(size), ready_(std::move(ready)), worker_([this] { Work(); }) {}

ThumbnailQueue::~ThumbnailQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void ThumbnailQueue::Request(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (!asked_.insert(path).second) return;
    queue_.push_back(path);
  }
  wake_.notify_one();
}

std::vector<Thumbnail> ThumbnailQueue::TakeReady() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void ThumbnailQueue::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

size_t ThumbnailQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (decoding_ ? 1 : 0) + done_.size();
}

void ThumbnailQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Thumbnail thumbnail;
    thumbnail.path = std::move(queue_.front());
    queue_.pop_front();
    busy_ = decoding_ = true;
    lock.unlock();
    try {
      thumbnail.bitmap = MakeThumbnail(thumbnail.path, size_);
    } catch (const std::exception& error) {
      // The decoders' messages begin with the path, which the list shows already.
      thumbnail.error = error.what();
      if (thumbnail.error.rfind(thumbnail.path + ": ", 0) == 0) thumbnail.error.erase(0, thumbnail.path.size() + 2);
    }
    lock.lock();
    done_.push_back(std::move(thumbnail));
    decoding_ = false;
    lock.unlock();
    if (ready_) ready_();
    lock.lock();
    // Idle only once the window has been told.
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace tarnix

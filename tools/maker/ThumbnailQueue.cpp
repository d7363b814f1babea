#include "tools/maker/ThumbnailQueue.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "toolkit/base/Processors.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/ExifThumbnail.h"
#include "toolkit/gfx/Orientation.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/PictureKind.h"

namespace tarnix {

namespace {

// The size of a picture of `own` size fitted into a square of `size` pixels, never enlarged.
PictureSize Fitted(PictureSize own, int32_t size) {
  const double scale = std::min(1.0, double(size) / double(std::max(own.Width, own.Height)));
  return {std::max(1, int32_t(own.Width * scale + 0.5)), std::max(1, int32_t(own.Height * scale + 0.5))};
}

// A JPEG's thumbnail, from the one its camera embedded when that one will do: decoding the
// photograph itself, even at an eighth of its size, takes hundreds of times longer.
Bitmap JpegPicture(const std::string& path, int32_t size, PictureSize& own) {
  if (const std::optional<JpegHeader> header = ReadJpegHeader(path)) {
    own = SwapsAxes(header->Orientation) ? PictureSize{header->Stored.Height, header->Stored.Width} : header->Stored;
    try {
      Bitmap embedded = ExifThumbnail(*header, Fitted(own, size), path);
      if (!embedded.Empty()) return embedded;
    } catch (const TGraphicError& error) {
      std::cerr << "tarnix-maker: " << error.what() << "; the photograph itself is decoded for its thumbnail\n";
    }
  }
  Bitmap picture;
  LoadJpegToBitmap(picture, path, size, size, &own);
  return picture;
}

}  // namespace

Bitmap MakeThumbnail(const std::string& path, int32_t size) {
  Bitmap picture;
  PictureSize own;
  if (SniffPictureKind(path) == PictureKind::Jpeg) {
    picture = JpegPicture(path, size, own);
  } else {
    Picture loaded;
    loaded.LoadFromFile(path);
    picture = loaded.GetBitmap();
    own = {picture.Width(), picture.Height()};
  }
  if (picture.Empty()) throw TGraphicError(path + ": not a picture that can be shown");
  // Fitted by the picture's own size: a reduced decode rounds its size up, and an embedded
  // thumbnail is of another size, yet both give the same thumbnail.
  const PictureSize fitted = Fitted(own, size);
  if (fitted.Width == picture.Width() && fitted.Height == picture.Height()) return picture;
  Bitmap thumbnail(fitted.Width, fitted.Height);
  SmoothStretchDraw(thumbnail, thumbnail.Bounds(), picture);
  return thumbnail;
}

int32_t ThumbnailQueue::MachineWorkers() { return std::clamp(int32_t(UsableProcessors()), 1, 8); }

ThumbnailQueue::ThumbnailQueue(int32_t size, std::function<void()> ready, int32_t workers, Maker make)
    : size_(size), ready_(std::move(ready)), make_(std::move(make)) {
  for (int32_t i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { Work(); });
}

ThumbnailQueue::~ThumbnailQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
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
  idle_.wait(lock, [this] { return queue_.empty() && inHand_ == 0; });
}

size_t ThumbnailQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + decoding_ + done_.size();
}

void ThumbnailQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Thumbnail thumbnail;
    thumbnail.path = std::move(queue_.front());
    queue_.pop_front();
    ++inHand_;
    ++decoding_;
    lock.unlock();
    try {
      thumbnail.bitmap = make_(thumbnail.path, size_);
    } catch (const std::exception& error) {
      // The decoders' messages begin with the path, which the list shows already.
      thumbnail.error = error.what();
      if (thumbnail.error.rfind(thumbnail.path + ": ", 0) == 0) thumbnail.error.erase(0, thumbnail.path.size() + 2);
    }
    lock.lock();
    done_.push_back(std::move(thumbnail));
    --decoding_;
    lock.unlock();
    if (ready_) ready_();
    lock.lock();
    // Idle only once the window has been told.
    if (--inHand_ == 0 && queue_.empty()) idle_.notify_all();
  }
}

}  // namespace tarnix

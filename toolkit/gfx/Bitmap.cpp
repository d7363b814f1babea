#include "toolkit/gfx/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "toolkit/gfx/PixelRows.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

namespace {
uint64_t NewId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

size_t StrideFor(int32_t width) { return (size_t(width) * 3 + 3) & ~size_t(3); }
}  // namespace

Bitmap::Bitmap() : id_(NewId()), lock_(std::make_unique<std::recursive_mutex>()) {}

Bitmap::Bitmap(int32_t width, int32_t height, TColor fill) : Bitmap() { SetSize(width, height, fill); }

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), stride_(other.stride_), pixels_(other.pixels_), id_(NewId()),
      lock_(std::make_unique<std::recursive_mutex>()) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  // assign() reuses the vector's memory when its capacity suffices.
  pixels_.assign(other.pixels_.begin(), other.pixels_.end());
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  id_ = NewId();
  return *this;
}

// Each bitmap keeps its own lock: a lock is never handed over while someone may hold it.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_), height_(other.height_), stride_(other.stride_), pixels_(std::move(other.pixels_)),
      id_(other.id_), lock_(std::make_unique<std::recursive_mutex>()), clip_(std::move(other.clip_)) {
  other.width_ = other.height_ = 0;
  other.stride_ = 0;
  other.pixels_.clear();
  other.id_ = NewId();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  pixels_.swap(other.pixels_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(stride_, other.stride_);
  std::swap(id_, other.id_);
  clip_ = std::move(other.clip_);
  other.SetSize(0, 0, 0);
  return *this;
}

Bitmap::~Bitmap() = default;

void Bitmap::SetSize(int32_t width, int32_t height, TColor fill) { Resize(width, height, &fill); }

void Bitmap::SetSizeForOverwrite(int32_t width, int32_t height) { Resize(width, height, nullptr); }

void Bitmap::Resize(int32_t width, int32_t height, const TColor* fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == 0 || height == 0) width = height = 0;
  const size_t stride = StrideFor(width);
  if (height > 0 && stride > (size_t(1) << 40) / size_t(height)) throw std::bad_alloc();
  const int32_t keepW = std::min(width, width_), keepH = std::min(height, height_);
  const size_t oldStride = stride_;
  const size_t bytes = stride * size_t(height);
  // The tail slack lets pixel kernels load 4 bytes at the last pixel of the last row.
  const size_t held = bytes == 0 ? 0 : bytes + kTailSlack;
  if (held > pixels_.size()) pixels_.resize(held);
  // Move the kept rows to their new stride in place: upwards when rows widen, downwards when they narrow.
  if (stride > oldStride) {
    for (int32_t y = keepH - 1; y > 0; --y)
      std::memmove(pixels_.data() + size_t(y) * stride, pixels_.data() + size_t(y) * oldStride, size_t(keepW) * 3);
  } else if (stride < oldStride) {
    for (int32_t y = 1; y < keepH; ++y)
      std::memmove(pixels_.data() + size_t(y) * stride, pixels_.data() + size_t(y) * oldStride, size_t(keepW) * 3);
  }
  if (held < pixels_.size()) pixels_.resize(held);  // shrinking keeps the capacity
  width_ = width;
  height_ = height;
  stride_ = stride;
  id_ = NewId();
  if (bytes == 0) return;
  // The bytes no pixel owns stay defined, whatever the pixels' memory held before.
  const size_t padding = stride - size_t(width) * 3;
  for (int32_t y = 0; padding > 0 && y < height; ++y) std::memset(Row(y) + size_t(width) * 3, 0, padding);
  std::memset(pixels_.data() + bytes, 0, kTailSlack);
  if (!fill) return;
  // What the resize adds: the right part of the kept rows, then the rows below them.
  const ColorRow color(*fill, width);
  for (int32_t y = 0; y < keepH; ++y)
    if (keepW < width) color.Fill(Row(y) + size_t(keepW) * 3, width - keepW);
  for (int32_t y = keepH; y < height; ++y) color.Fill(Row(y), width);
}

void Bitmap::SelectClip(const Region& region) { clip_ = std::make_unique<Region>(region); }
void Bitmap::SelectNoClip() { clip_.reset(); }

}  // namespace tarnix

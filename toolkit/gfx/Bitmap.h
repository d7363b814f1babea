#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/PixelMemory.h"

namespace tarnix {

class Region;

// A 24-bit picture: rows of B, G, R bytes (component 0 blue, 1 green, 2 red), each row padded
// to a multiple of 4 bytes. A bitmap is also its own canvas: it carries a lock and the clip
// region that every drawing operation of Canvas.h honours.
class Bitmap {
 public:
  Bitmap();
  Bitmap(int32_t width, int32_t height, TColor fill = 0);
  Bitmap(const Bitmap& other);             // deep copy of the pixels, a new identity, no clip
  Bitmap& operator=(const Bitmap& other);  // the same; keeps this bitmap's memory when large enough
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  size_t Stride() const { return stride_; }
  uint8_t* Row(int32_t y) { return pixels_.data() + size_t(y) * stride_; }
  const uint8_t* Row(int32_t y) const { return pixels_.data() + size_t(y) * stride_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Bytes readable after the last row, so that kernels may load a pixel as 4 bytes.
  static constexpr size_t kTailSlack = 4;

  // Changes the size, keeping the pixels of the overlap and filling what it adds with fill.
  // The memory already held is reused when it is large enough (no page touching per frame).
  // Every resize gives the bitmap a new identity.
  void SetSize(int32_t width, int32_t height, TColor fill);
  // The same for a caller that writes every pixel at once: what the resize adds is left as it is
  // (only the row padding and the tail slack are cleared), saving a pass over a fresh picture.
  void SetSizeForOverwrite(int32_t width, int32_t height);

  // A value unique to this pixel buffer; effect routines use it as their per-transition seed.
  uint64_t Id() const { return id_; }

  // The canvas lock (re-entrant, like a critical section).
  void Lock() { lock_->lock(); }
  void Unlock() { lock_->unlock(); }
  bool TryLock() { return lock_->try_lock(); }

  // The clip region selected into the canvas; no region means the whole bitmap.
  void SelectClip(const Region& region);
  void SelectNoClip();
  const Region* Clip() const { return clip_.get(); }

 private:
  int32_t width_ = 0, height_ = 0;
  size_t stride_ = 0;
  void Resize(int32_t width, int32_t height, const TColor* fill);
  std::vector<uint8_t, PixelAllocator<uint8_t>> pixels_;
  uint64_t id_;
  std::unique_ptr<std::recursive_mutex> lock_;
  std::unique_ptr<Region> clip_;
};

// Holds the canvas lock of a bitmap for a scope.
class CanvasLock {
 public:
  explicit CanvasLock(Bitmap& b) : b_(b) { b_.Lock(); }
  ~CanvasLock() { b_.Unlock(); }
  CanvasLock(const CanvasLock&) = delete;
  CanvasLock& operator=(const CanvasLock&) = delete;

 private:
  Bitmap& b_;
};

// Selects a clip region for a scope and selects no clip at its end, also on failure.
class ClipScope {
 public:
  ClipScope(Bitmap& b, const Region& r) : b_(b) { b_.SelectClip(r); }
  ~ClipScope() { b_.SelectNoClip(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Bitmap& b_;
};

}  // namespace tarnix

#pragma once
#include <cstddef>
#include <cstdint>

namespace tarnix {

// Memory for pixel buffers. A large buffer gets its own mapping in 2 MiB pages where the system
// offers them: touching fresh memory costs one fault per page, which at 4 KiB pages is about
// 1,500 faults for one 1920x1080 frame (several milliseconds) and 512 times fewer with 2 MiB pages.
// Small buffers come from the ordinary heap.
void* AllocatePixels(size_t bytes);
void FreePixels(void* memory, size_t bytes);

// The allocator of Bitmap's pixel vector.
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreePixels(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const { return true; }
};

}  // namespace tarnix

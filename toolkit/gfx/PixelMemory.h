#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace tarnix {

// Memory for pixel buffers. A large buffer gets its own mapping in 2 MiB pages where the system
// offers them: touching fresh memory costs one fault per page, which at 4 KiB pages is about
// 1,500 faults for one 1920x1080 frame (several milliseconds) and 512 times fewer with 2 MiB pages.
// Small buffers come from the ordinary heap.
void* AllocatePixels(size_t bytes);
void FreePixels(void* memory, size_t bytes);
// A mapping of its own, whatever the size, in 2 MiB pages where the system offers them; raises
// std::bad_alloc. Unmapped, its pages are gone from this process, whoever else still holds them.
void* MapPixels(size_t bytes);
void UnmapPixels(void* memory, size_t bytes);

// The allocator of Bitmap's pixel vector. Growing the vector leaves the new elements uninitialised
// (a zero-fill would be a wasted pass over memory that Bitmap fills or its caller overwrites).
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreePixels(p, n * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const { return true; }
};

}  // namespace tarnix

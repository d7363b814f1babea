#include "toolkit/gfx/PixelMemory.h"

#include <sys/mman.h>

#include <new>

namespace tarnix {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
// From this size on a buffer gets a mapping of its own; rounding it up to whole 2 MiB pages then
// adds at most a third.
constexpr size_t kOwnMapping = size_t(4) << 20;

size_t MappedBytes(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* MapPixels(size_t bytes) {
  const size_t mapped = MappedBytes(bytes);
  // Mapped with one spare page, then trimmed to a 2 MiB boundary: only aligned pages can be huge.
  void* raw = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = uintptr_t(raw), aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
  if (aligned > start) munmap(raw, aligned - start);
  if (const size_t tail = kHugePage - (aligned - start)) munmap(reinterpret_cast<void*>(aligned + mapped), tail);
  madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);  // a hint; refused, 4 KiB pages remain
  return reinterpret_cast<void*>(aligned);
}

void UnmapPixels(void* memory, size_t bytes) { munmap(memory, MappedBytes(bytes)); }

void* AllocatePixels(size_t bytes) { return bytes < kOwnMapping ? ::operator new(bytes) : MapPixels(bytes); }

void FreePixels(void* memory, size_t bytes) {
  if (!memory) return;
  if (bytes < kOwnMapping)
    ::operator delete(memory);
  else
    UnmapPixels(memory, bytes);
}

}  // namespace tarnix

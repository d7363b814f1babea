#pragma once
// How many rendered frames may wait for their encoder (ffmpeg's pipe or the PNG workers).
#include <cstddef>

namespace tarnix {

// Repeated frames hold no pixels of their own and may wait this many deep: enough to cover a
// picture's loading at the encoder's pace.
constexpr size_t kFrameQueueDepth = 64;
// New frames may wait in this many more buffers, within this many bytes, for shows in which every
// frame moves.
constexpr size_t kExtraFrameBuffers = 16;
constexpr size_t kExtraFrameBytes = size_t(128) << 20;

}  // namespace tarnix

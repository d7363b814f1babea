/*
 * Keeps one process-wide vector level, detected from the processor on first use; a later change
 * must pass the same processor check.
 */
#include "toolkit/gfx/SimdLevel.h"

#include <atomic>

namespace tarnix {

namespace {

bool Supported(SimdLevel level) {
  __builtin_cpu_init();
  switch (level) {
    case SimdLevel::Scalar: return true;
    case SimdLevel::Ssse3: return __builtin_cpu_supports("ssse3");
    case SimdLevel::Avx2: return __builtin_cpu_supports("avx2");
    case SimdLevel::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vbmi");
  }
  return false;
}

// Chosen on first use, so that it is ready for kernels run by other static initialisers.
std::atomic<SimdLevel>& Current() {
  static std::atomic<SimdLevel> level{[] {
    // Tried from widest to narrowest, so a processor with AVX2 but without VBMI gets Avx2.
    for (SimdLevel l : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Ssse3})
      if (Supported(l)) return l;
    return SimdLevel::Scalar;
  }()};
  return level;
}

}  // namespace

SimdLevel CurrentSimdLevel() { return Current().load(std::memory_order_relaxed); }

bool UseSimdLevel(SimdLevel level) {
  if (!Supported(level)) return false;
  // Relaxed order suffices because the level guards no other data. A RowGather already planned
  // keeps its old level until its next Plan.
  Current().store(level, std::memory_order_relaxed);
  return true;
}

}  // namespace tarnix

/*
 * Holds one 32-bit generator state that draws, reads and resets share. Each draw advances it by
 * compare-and-swap, so concurrent draws take different steps. Reseeding consults the fixed-seed
 * flag first and reads the clocks only without it.
 */
#include "toolkit/base/Random.h"

#include <atomic>
#include <chrono>

namespace tarnix {
namespace {

std::atomic<uint32_t> g_state{0x2545F491u};
std::atomic<bool> g_fixed{false};
std::atomic<uint32_t> g_fixedSeed{0};

uint32_t Next() {
  uint32_t old = g_state.load(std::memory_order_relaxed);
  // A failed exchange reloads old, so the step is recomputed from the current state.
  while (!g_state.compare_exchange_weak(old, random_math::Step(old), std::memory_order_relaxed)) {
  }
  return random_math::Output(old);
}

}  // namespace

uint32_t RandomState() { return g_state.load(std::memory_order_relaxed); }
void SetRandomState(uint32_t state) { g_state.store(state, std::memory_order_relaxed); }

void SetFixedSeed(uint32_t seed) {
  // The seed is stored before the flag, so a thread that sees the flag reads a seed already set.
  g_fixedSeed.store(seed);
  g_fixed.store(true);
  SetRandomState(seed);
}

void Randomize() {
  if (g_fixed.load()) {
    SetRandomState(g_fixedSeed.load());
    return;
  }
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
  SetRandomState(uint32_t(ticks) ^ uint32_t(uint64_t(ticks) >> 32));
}

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  const uint32_t range = uint32_t(n), threshold = random_math::Threshold(range);
  for (;;)
    if (const int32_t value = random_math::Take(Next(), range, threshold); value >= 0) return value;
}

}  // namespace tarnix

#include "toolkit/base/Random.h"

#include <atomic>
#include <chrono>

namespace tarnix {
namespace {

std::atomic<uint32_t> g_state{0x2545F491u};
std::atomic<bool> g_fixed{false};
std::atomic<uint32_t> g_fixedSeed{0};

// One step of a 32-bit LCG, then an output permutation (PCG's RXS-M-XS) so low bits are usable too.
uint32_t Next() {
  uint32_t old = g_state.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = old * 747796405u + 2891336453u;
  } while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed));
  uint32_t word = ((old >> ((old >> 28u) + 4u)) ^ old) * 277803737u;
  return (word >> 22u) ^ word;
}

}  // namespace

uint32_t RandomState() { return g_state.load(std::memory_order_relaxed); }
void SetRandomState(uint32_t state) { g_state.store(state, std::memory_order_relaxed); }

void SetFixedSeed(uint32_t seed) {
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
  // Multiply-shift with rejection of the biased low part: exactly uniform.
  const uint32_t range = uint32_t(n);
  uint64_t m = uint64_t(Next()) * range;
  uint32_t low = uint32_t(m);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = uint64_t(Next()) * range;
      low = uint32_t(m);
    }
  }
  return int32_t(m >> 32);
}

}  // namespace tarnix

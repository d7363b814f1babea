#pragma once
#include <cstdint>

namespace tarnix {

// The one process-wide random generator. Its 32-bit state can be read, set and restored,
// so an effect can replay the same pattern on every frame of one transition.
uint32_t RandomState();
void SetRandomState(uint32_t state);
// Reseeds from the clock; once a fixed seed is set (a rendered show), from that seed instead, so
// every reseed gives the same sequence again.
void Randomize();
void SetFixedSeed(uint32_t seed);
int32_t Random(int32_t n);  // uniform in 0..n-1; 0 when n <= 0

// Sets the state for a scope and puts the previous state back at its end.
class RandomStateScope {
 public:
  explicit RandomStateScope(uint32_t seed) : saved_(RandomState()) { SetRandomState(seed); }
  ~RandomStateScope() { SetRandomState(saved_); }
  RandomStateScope(const RandomStateScope&) = delete;
  RandomStateScope& operator=(const RandomStateScope&) = delete;

 private:
  uint32_t saved_;
};

// The generator's arithmetic, shared by Random and RandomDraws so that both give one sequence.
// Each draw steps a 32-bit LCG and passes the old state through an output permutation (PCG's
// RXS-M-XS), so that the low bits are usable too.
namespace random_math {
constexpr uint32_t kMultiplier = 747796405u, kIncrement = 2891336453u;
constexpr uint32_t Step(uint32_t state) { return state * kMultiplier + kIncrement; }
constexpr uint32_t Output(uint32_t old) {
  const uint32_t word = ((old >> ((old >> 28u) + 4u)) ^ old) * 277803737u;
  return (word >> 22u) ^ word;
}
// Stepping k times at once: state * multiplier + increment, for generators run in parallel lanes.
struct Jump {
  uint32_t multiplier, increment;
};
constexpr Jump JumpOf(int k) {
  Jump j{1, 0};
  for (int i = 0; i < k; ++i) j = {j.multiplier * kMultiplier, j.increment * kMultiplier + kIncrement};
  return j;
}
// One output taken to 0..range-1 by multiply-shift. Outputs whose low product falls below
// `threshold` ((2^32 - range) mod range) are rejected, which makes the draw exactly uniform.
constexpr uint32_t Threshold(uint32_t range) { return (0u - range) % range; }
// The draw that `output` gives, or -1 when it is rejected.
constexpr int32_t Take(uint32_t output, uint32_t range, uint32_t threshold) {
  const uint64_t m = uint64_t(output) * range;
  return uint32_t(m) >= threshold ? int32_t(m >> 32) : -1;
}
}  // namespace random_math

// Many draws of the shared generator in a tight loop: its state is read once, stepped here and
// handed back when the object ends, so millions of draws per frame cost no call each. The draws
// are exactly those that as many Random calls would give.
class RandomDraws {
 public:
  RandomDraws() : state_(RandomState()) {}
  ~RandomDraws() { SetRandomState(state_); }
  RandomDraws(const RandomDraws&) = delete;
  RandomDraws& operator=(const RandomDraws&) = delete;

  // Draws for one range: Threshold(range) once, then Next(range, threshold) per draw.
  int32_t Next(uint32_t range, uint32_t threshold) {
    for (;;) {
      const int32_t value = random_math::Take(random_math::Output(state_), range, threshold);
      state_ = random_math::Step(state_);
      if (value >= 0) return value;
    }
  }
  int32_t Next(int32_t n) { return n <= 0 ? 0 : Next(uint32_t(n), random_math::Threshold(uint32_t(n))); }
  // The state, for kernels that step it themselves with random_math.
  uint32_t& State() { return state_; }

 private:
  uint32_t state_;
};

}  // namespace tarnix

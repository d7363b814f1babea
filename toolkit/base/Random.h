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

}  // namespace tarnix

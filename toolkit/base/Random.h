#pragma once
#include <cstdint>

namespace tarnix {

// The one process-wide random generator. Its 32-bit state can be read, set and restored,
// so an effect can replay the same pattern on every frame of one transition.
uint32_t RandomState();
void SetRandomState(uint32_t state);
void Randomize();           // reseed from the clock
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

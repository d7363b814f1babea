#include "toolkit/ui/Clock.h"

#include <chrono>

namespace tarnix {

uint32_t RealClock::Ticks() const {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms) {
  cv.wait_for(lock, std::chrono::milliseconds(ms));
}

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

void ManualClock::WaitFor(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t ms) { Advance(ms); }

}  // namespace tarnix

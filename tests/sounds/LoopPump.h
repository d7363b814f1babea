#pragma once
// Runs an event loop on a ManualClock while real threads (the decoder's, GStreamer's) do their
// work: each round moves the clock by `stepMs`, handles what is due and checks `done`.
#include <cstdint>
#include <functional>

#include "tests/sounds/SoundFixtures.h"
#include "toolkit/ui/Clock.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix::testing {

inline bool PumpUntil(ManualClock& clock, EventLoop& loop, const std::function<bool()>& done, uint32_t stepMs = 50) {
  return WaitForThreads([&] {
    clock.Advance(stepMs);
    loop.ProcessMessages();
    return done();
  });
}

// Runs the loop for `ms` of the manual clock.
inline void Pump(ManualClock& clock, EventLoop& loop, uint32_t ms, uint32_t stepMs = 50) {
  for (uint32_t t = 0; t < ms; t += stepMs) {
    clock.Advance(stepMs);
    loop.ProcessMessages();
  }
}

}  // namespace tarnix::testing

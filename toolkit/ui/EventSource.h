#pragma once
#include <cstdint>

namespace tarnix {

// A window backend's own event queue (SDL's, for the on-screen windows). The event loop polls it
// at every round and, when it has nothing to do, waits on it instead of on its own queue, so
// backend events and calls from other threads both end the wait.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // UI thread: turns pending backend events into the loop's input (PostInput), invalidations
  // and size changes.
  virtual void Poll() = 0;
  // UI thread: blocks until a backend event arrives, Interrupt is called, or ms milliseconds
  // have passed.
  virtual void WaitFor(uint32_t ms) = 0;
  // Any thread: ends a WaitFor early; one that comes before the WaitFor ends the next WaitFor.
  virtual void Interrupt() = 0;
};

}  // namespace tarnix

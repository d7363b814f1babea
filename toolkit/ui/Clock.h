#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tarnix {

// The millisecond tick counter and every wait that is measured by it. The program runs on the real
// clock; tests drive a ManualClock by hand, so nothing that paces frames or fires timers sleeps.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary origin; wraps around like a 32-bit tick counter.
  virtual uint32_t Ticks() const = 0;
  // Blocks until cv is notified or until ms milliseconds of this clock have passed. It may return
  // early; callers re-check what they wait for.
  virtual void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms) = 0;
};

class RealClock final : public Clock {
 public:
  uint32_t Ticks() const override;
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms) override;
};

// The process-wide real clock.
Clock& SystemClock();

// A clock that moves only when told to. Waiting on it moves it forward by the time waited and
// returns at once, so a paced run plays out in simulated time without any real delay. Every
// thread's timed wait moves it: while a worker runs, a UI loop waiting for its next timer jumps
// ahead too, so tests pace a worker's run by its frames, not by UI timers.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint32_t start = 0) : ticks_(start) {}
  uint32_t Ticks() const override { return ticks_.load(); }
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms) override;
  void Advance(uint32_t ms) { ticks_.fetch_add(ms); }
  void Set(uint32_t ticks) { ticks_.store(ticks); }

 private:
  std::atomic<uint32_t> ticks_;
};

}  // namespace tarnix

#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnix {

// The millisecond tick counter and every wait that is measured by it. The program runs on the real
// clock; tests drive a ManualClock by hand, so nothing that paces frames or fires timers sleeps.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary origin; wraps around like a 32-bit tick counter.
  virtual uint32_t Ticks() const = 0;
  // Blocks until woken() holds (looked at, under lock, whenever cv is notified) or until ms
  // milliseconds of this clock have passed. It may return early; callers re-check what they wait for.
  virtual void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms,
                       const std::function<bool()>& woken) = 0;
  // A thread that paces itself by this clock announces its start (from the thread that creates
  // it) and its end, so a clock driven frame by frame knows whom to wait for.
  virtual void ThreadStarting() {}
  virtual void ThreadEnded() {}
};

class RealClock final : public Clock {
 public:
  uint32_t Ticks() const override;
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms,
               const std::function<bool()>& woken) override;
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
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms,
               const std::function<bool()>& woken) override;
  void Advance(uint32_t ms) { ticks_.fetch_add(ms); }
  void Set(uint32_t ticks) { ticks_.store(ticks); }

 private:
  std::atomic<uint32_t> ticks_;
};

// A clock that moves only when its driver moves it, for rendering a show frame by frame as fast
// as the machine allows. A wait on another thread blocks until the driver has moved the time to
// its end (or until it is woken), so no thread runs ahead of the driver; the driver moves the
// time only once every thread that paces itself by the clock waits for a later time. A waiting
// thread stays counted as waiting however often it wakes without cause, so the driver sees the
// same waits however fast the threads run, and the run is the same, step for step, every time. The driver is the thread that creates the clock; a
// wait on it moves the time itself, as on a ManualClock.
class DrivenClock final : public Clock {
 public:
  explicit DrivenClock(uint32_t start = 0);
  uint32_t Ticks() const override { return ticks_.load(); }
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms,
               const std::function<bool()>& woken) override;
  void ThreadStarting() override;
  void ThreadEnded() override;

  // Driver: blocks until every announced thread waits for a time after now, or until
  // interrupted() holds (checked at least every millisecond).
  void WaitUntilIdle(const std::function<bool()>& interrupted);
  // The earliest time a waiting thread wakes at; UINT32_MAX when none waits.
  uint32_t NextWake() const;
  // Driver: moves the time to `ticks` and wakes the waits that end by then.
  void Set(uint32_t ticks);

 private:
  struct Waiter {
    uint32_t Until;
    std::condition_variable* Cv;
  };
  bool IdleLocked() const;
  std::atomic<uint32_t> ticks_;
  const std::thread::id driver_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Waiter*> waiters_;
  int threads_ = 0;
};

}  // namespace tarnix

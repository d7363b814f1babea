#include "toolkit/ui/Clock.h"

#include <algorithm>
#include <chrono>

namespace tarnix {

uint32_t RealClock::Ticks() const {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms,
                        const std::function<bool()>& woken) {
  cv.wait_for(lock, std::chrono::milliseconds(ms), woken);
}

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

void ManualClock::WaitFor(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t ms,
                          const std::function<bool()>&) {
  Advance(ms);
}

DrivenClock::DrivenClock(uint32_t start) : ticks_(start), driver_(std::this_thread::get_id()) {}

void DrivenClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t ms,
                          const std::function<bool()>& woken) {
  if (std::this_thread::get_id() == driver_) {
    ticks_.fetch_add(ms);
    return;
  }
  Waiter waiter{Ticks() + ms, &cv};
  {
    std::lock_guard guard(mutex_);
    waiters_.push_back(&waiter);
  }
  changed_.notify_all();
  // Set notifies cv without holding the caller's lock, so its notification may come just before the
  // wait begins; the short real timeout looks at the time again. The waiter stays in the list all
  // the while: were it to leave on every such wake, the driver could find it missing and move the
  // time past its end, and how late it woke would depend on how fast this thread runs.
  while (!woken() && int32_t(Ticks() - waiter.Until) < 0) cv.wait_for(lock, std::chrono::milliseconds(1));
  {
    std::lock_guard guard(mutex_);
    std::erase(waiters_, &waiter);
  }
  changed_.notify_all();
}

void DrivenClock::ThreadStarting() {
  std::lock_guard guard(mutex_);
  ++threads_;
}

void DrivenClock::ThreadEnded() {
  {
    std::lock_guard guard(mutex_);
    --threads_;
  }
  changed_.notify_all();
}

bool DrivenClock::IdleLocked() const {
  const uint32_t now = Ticks();
  const auto later = std::count_if(waiters_.begin(), waiters_.end(),
                                   [now](const Waiter* w) { return int32_t(w->Until - now) > 0; });
  return later >= threads_;
}

void DrivenClock::WaitUntilIdle(const std::function<bool()>& interrupted) {
  std::unique_lock lock(mutex_);
  while (!IdleLocked()) {
    lock.unlock();
    if (interrupted()) return;
    lock.lock();
    changed_.wait_for(lock, std::chrono::milliseconds(1));
  }
}

uint32_t DrivenClock::NextWake() const {
  std::lock_guard guard(mutex_);
  uint32_t next = UINT32_MAX;
  const uint32_t now = Ticks();
  for (const Waiter* w : waiters_) next = std::min(next, w->Until - now);
  return next == UINT32_MAX ? next : now + next;
}

void DrivenClock::Set(uint32_t ticks) {
  std::lock_guard guard(mutex_);
  ticks_.store(ticks);
  for (Waiter* w : waiters_) w->Cv->notify_all();
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <functional>

namespace tarnix {

class EventLoop;

// A timer that fires on the UI thread from the event loop, every Interval milliseconds while
// enabled. Enabling it or changing its interval starts the period again; an interval of 0 never
// fires. Created, changed and destroyed on the UI thread only.
class Timer {
 public:
  explicit Timer(EventLoop& loop, std::function<void()> onTimer = {}, uint32_t interval = 1000, bool enabled = true);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void SetOnTimer(std::function<void()> onTimer) { onTimer_ = std::move(onTimer); }

 private:
  friend class EventLoop;
  void Restart();
  EventLoop& loop_;
  std::function<void()> onTimer_;
  uint32_t interval_;
  bool enabled_;
  uint32_t start_ = 0;  // tick at which the current period began
};

}  // namespace tarnix

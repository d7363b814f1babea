/*
 * Registers each timer with its event loop for as long as the timer lives, and notes the tick its
 * current period counts from.
 */
#include "toolkit/ui/Timer.h"

#include <algorithm>

#include "toolkit/ui/EventLoop.h"

namespace tarnix {

Timer::Timer(EventLoop& loop, std::function<void()> onTimer, uint32_t interval, bool enabled)
    : loop_(loop), onTimer_(std::move(onTimer)), interval_(interval), enabled_(enabled) {
  Restart();
  loop_.timers_.push_back(this);
}

Timer::~Timer() { std::erase(loop_.timers_, this); }

void Timer::Restart() { start_ = loop_.Ticks(); }

void Timer::SetInterval(uint32_t ms) {
  // Setting the same interval again must not postpone the next firing.
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) Restart();
}

}  // namespace tarnix

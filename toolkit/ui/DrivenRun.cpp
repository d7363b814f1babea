/*
 * Advances a driven clock in jumps, settling the loop after each one, so work due at one tick
 * finishes before the next begins.
 */
#include "toolkit/ui/DrivenRun.h"

#include <algorithm>

#include "toolkit/ui/Clock.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {

void SettleDriven(EventLoop& loop, DrivenClock& clock) {
  for (;;) {
    loop.ProcessMessages();
    clock.WaitUntilIdle([&loop] { return loop.HasPendingWork(); });
    // Paced threads only move again when time moves or the loop wakes them, so this is stable.
    if (!loop.HasPendingWork()) return;
  }
}

void RunDriven(EventLoop& loop, DrivenClock& clock, uint32_t until, const std::function<bool()>& stop) {
  SettleDriven(loop, clock);
  for (;;) {
    if (stop && stop()) return;
    const uint32_t now = clock.Ticks();
    // The signed difference survives tick wraparound: until 5 with now 0xFFFFFFFB leaves 10.
    const int64_t left = int64_t(int32_t(until - now));
    if (left <= 0) return;
    int64_t step = left;
    const uint32_t timer = loop.MsToNextTimer();
    // At least 1, so a timer still reporting 0 cannot hold time still; the nearest of deadline,
    // timer and wake wins.
    if (timer != UINT32_MAX) step = std::min<int64_t>(step, std::max<uint32_t>(timer, 1));
    const uint32_t wake = clock.NextWake();
    if (wake != UINT32_MAX) step = std::min<int64_t>(step, std::max<int64_t>(int32_t(wake - now), 1));
    clock.Set(now + uint32_t(step));
    SettleDriven(loop, clock);
  }
}

}  // namespace tarnix

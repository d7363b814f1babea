#pragma once
#include <cstdint>
#include <functional>

namespace tarnix {

class DrivenClock;
class EventLoop;

// Runs an event loop on a DrivenClock, on the thread that created the clock (the UI thread).
// Everything due at one moment is handled before time moves, and time then moves straight to the
// next moment something is due (a timer, or the end of a wait of a thread paced by the clock), so
// a run takes no longer than its work, and gives the same result every time.

// Handles everything due now, until the loop has nothing pending and every paced thread waits
// for a later time.
void SettleDriven(EventLoop& loop, DrivenClock& clock);

// Moves time forward step by step until it reaches `until` (clock ticks) or `stop()` holds after a
// step; settled on return.
void RunDriven(EventLoop& loop, DrivenClock& clock, uint32_t until, const std::function<bool()>& stop = {});

}  // namespace tarnix

/*
 * Checks when a Timer fires, using a clock that moves only on request, so the counts are exact and
 * no real time passes. A due timer runs its handler while the loop processes messages, so the
 * tests advance the clock and then let the loop work.
 */
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {
namespace {

struct TimerTest : ::testing::Test {
  ManualClock clock{1000};
  EventLoop loop{clock};
  // Moves the clock in 1 ms steps, handling messages at each, as a running loop would.
  void Pass(uint32_t ms) {
    // One jump over several periods would not show each tick, so every millisecond gets its own
    // round of messages.
    for (uint32_t i = 0; i < ms; ++i) {
      clock.Advance(1);
      loop.ProcessMessages();
    }
  }
};

TEST_F(TimerTest, FiresOncePerInterval) {
  int ticks = 0;
  Timer timer(loop, [&] { ++ticks; }, 100);
  Pass(99);
  EXPECT_EQ(ticks, 0);
  Pass(1);
  EXPECT_EQ(ticks, 1);
  // The clock is now 350 ms past the start, so the ticks at 200 and 300 have joined the one at
  // 100.
  Pass(250);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTest, IntervalZeroNeverFires) {
  int ticks = 0;
  Timer timer(loop, [&] { ++ticks; }, 0);
  Pass(5000);
  EXPECT_EQ(ticks, 0);
  // Nor does a wait for messages come back on its account.
  const uint32_t before = clock.Ticks();
  loop.WaitMessage(300);
  EXPECT_EQ(clock.Ticks() - before, 300u);
}

TEST_F(TimerTest, DisabledTimerDoesNotFireAndEnablingStartsAFullPeriod) {
  int ticks = 0;
  Timer timer(loop, [&] { ++ticks; }, 100, false);
  Pass(500);
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  Pass(99);
  EXPECT_EQ(ticks, 0);
  Pass(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, ChangingTheIntervalStartsTheCountAgain) {
  int ticks = 0;
  Timer timer(loop, [&] { ++ticks; }, 100);
  Pass(80);
  // The 80 ms already counted are dropped: the tick comes at 130 ms, not at 100.
  timer.SetInterval(50);
  Pass(49);
  EXPECT_EQ(ticks, 0);
  Pass(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, AHandlerMayDisableItselfOrDestroyAnotherTimer) {
  int first = 0, second = 0;
  std::unique_ptr<Timer> other;
  // Starts without a handler, because the handler refers to this timer and to the one created
  // after it. Both fall due at 10 ms, and the second is destroyed before its turn.
  Timer timer(loop, {}, 10);
  timer.SetOnTimer([&] {
    ++first;
    timer.SetEnabled(false);
    other.reset();
  });
  other = std::make_unique<Timer>(loop, [&] { ++second; }, 10);
  Pass(100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(TimerTest, WaitMessageReturnsWhenTheNextTimerIsDue) {
  int ticks = 0;
  Timer timer(loop, [&] { ++ticks; }, 40);
  const uint32_t before = clock.Ticks();
  // The wait itself moves the clock, stopping at 40 rather than 1000; the handler's tick is
  // checked after ProcessMessages.
  loop.WaitMessage(1000);
  EXPECT_EQ(clock.Ticks() - before, 40u);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, AFailingHandlerDoesNotStopTheLoop) {
  int ticks = 0;
  // Falls due together with the good timer at 10, 20 and 30 ms, so an exception that escaped would
  // cost it ticks or end the test.
  Timer bad(loop, [] { throw std::runtime_error("tick failed"); }, 10);
  Timer good(loop, [&] { ++ticks; }, 10);
  Pass(30);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace tarnix

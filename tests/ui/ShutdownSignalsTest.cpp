#include "toolkit/ui/ShutdownSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <future>
#include <thread>
#include <vector>

#include "toolkit/ui/EventLoop.h"

namespace tarnix {
namespace {

// A hand-on handler registered after the signals it waits for: the watcher reads the pipe in
// order, so once it has been asked, every signal raised before it has been seen.
int SignalSeenByANewHandler() {
  std::promise<int> asked;
  ShutdownHandler handOn([&](int signal) { asked.set_value(signal); });
  return asked.get_future().get();
}

TEST(ShutdownSignalsTest, TheLoopHandlerEndsTheRunOnceOnTheUIThread) {
  ManualClock clock;
  EventLoop loop(clock);
  ShutdownSignals signals;
  std::vector<int> ends;
  std::thread::id endedOn;
  {
    ShutdownHandler handler(loop, [&](int signal) {
      ends.push_back(signal);
      endedOn = std::this_thread::get_id();
    });
    raise(SIGTERM);
    loop.RunUntil([&] { return !ends.empty(); });
    raise(SIGINT);  // during the end: changes nothing
  }
  EXPECT_EQ(SignalSeenByANewHandler(), SIGTERM);
  loop.ProcessMessages();
  EXPECT_EQ(ends, std::vector<int>{SIGTERM});
  EXPECT_EQ(endedOn, std::this_thread::get_id());
  EXPECT_EQ(signals.Received(), SIGTERM);
}

TEST(ShutdownSignalsTest, ASignalBeforeAnyHandlerWaitsForTheNextOne) {
  ShutdownSignals signals;
  raise(SIGHUP);
  EXPECT_EQ(SignalSeenByANewHandler(), SIGHUP);
  EXPECT_EQ(signals.Received(), SIGHUP);
}

TEST(ShutdownSignalsTest, AHandlerGoneBeforeItsCallRanIsNeverCalled) {
  ManualClock clock;
  EventLoop loop(clock);
  ShutdownSignals signals;
  int ends = 0;
  {
    ShutdownHandler handler(loop, [&](int) { ++ends; });
    raise(SIGINT);
    // Gone without running the loop: the watcher may be waiting for this thread right now.
  }
  EXPECT_EQ(SignalSeenByANewHandler(), SIGINT);
  for (int round = 0; round < 3; ++round) {
    clock.Advance(10);
    loop.ProcessMessages();
  }
  EXPECT_EQ(ends, 0);
}

TEST(ShutdownSignalsTest, EarlierHandlingComesBackAfterwards) {
  struct sigaction before {};
  sigaction(SIGHUP, nullptr, &before);
  {
    ShutdownSignals signals;
    struct sigaction during {};
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // Without an instance a handler has nothing to register with.
  ShutdownHandler idle([](int) { FAIL(); });
}

TEST(ShutdownSignalsTest, ExitCodes) {
  EXPECT_EQ(ShutdownExitCode(0), 0);
  EXPECT_EQ(ShutdownExitCode(SIGTERM), 0);
  EXPECT_EQ(ShutdownExitCode(SIGINT), 130);
  EXPECT_EQ(ShutdownExitCode(SIGHUP), 129);
}

}  // namespace
}  // namespace tarnix

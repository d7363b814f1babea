/*
 * Checks how worker threads hand calls to the thread that owns an EventLoop. Workers block in
 * Synchronize while the test thread serves them from WaitUntil or RunUntil. Each worker then sets
 * an atomic flag or counter and calls Wake, and the test joins it before reading the plain
 * variables it wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/Timer.h"
#include "toolkit/ui/headless/HeadlessWindow.h"

namespace tarnix {
namespace {

TEST(SynchronizeTest, RunsOnTheUIThreadAndBlocksTheCallerUntilDone) {
  ManualClock clock;
  EventLoop loop(clock);
  const auto ui = std::this_thread::get_id();
  std::thread::id ranOn;
  std::atomic<bool> returned{false};
  int value = 0;  // written on the UI thread, read by the worker after Synchronize returns
  int seenByWorker = -1;
  std::thread worker([&] {
    loop.Synchronize([&] {
      ranOn = std::this_thread::get_id();
      value = 42;
    });
    seenByWorker = value;
    returned = true;
    // The flag changes outside any synchronized call, so without this wake the loop could sleep on
    // and not test its condition again.
    loop.Wake();
  });
  loop.WaitUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_EQ(ranOn, ui);
  EXPECT_EQ(seenByWorker, 42);
}

// Nobody runs the loop here, so a call that was queued and waited for would block the test
// forever.
TEST(SynchronizeTest, OnTheUIThreadRunsAtOnce) {
  EventLoop loop;
  bool ran = false;
  loop.Synchronize([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(SynchronizeTest, AFailureIsRaisedAgainInTheCaller) {
  ManualClock clock;
  EventLoop loop(clock);
  std::atomic<bool> caught{false}, finished{false};
  std::thread worker([&] {
    try {
      loop.Synchronize([] { throw std::runtime_error("step failed"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
    // Set whether or not the exception arrived, so a missing one fails the check below instead of
    // hanging the wait.
    finished = true;
    loop.Wake();
  });
  loop.WaitUntil([&] { return finished.load(); });
  worker.join();
  EXPECT_TRUE(caught);
}

// The wait that Stop uses serves the calls of the thread it waits for, and nothing else: no
// timers fire and no input is dispatched while it waits.
TEST(SynchronizeTest, WaitUntilServesCallsOnly) {
  ManualClock clock;
  EventLoop loop(clock);
  HeadlessWindow window(loop, 10, 10);
  int ticks = 0, inputs = 0;
  Timer timer(loop, [&] { ++ticks; }, 10);
  window.SetOnInput([&](const InputEvent&) { ++inputs; });
  loop.PostInput(window, {InputKind::KeyDown});
  // Makes the 10 ms timer overdue before the wait begins, so zero ticks afterwards shows that the
  // wait passed it over.
  clock.Advance(100);

  std::atomic<bool> ended{false};
  int calls = 0;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) loop.Synchronize([&] { ++calls; });
    ended = true;
    loop.Wake();
  });
  loop.WaitUntil([&] { return ended.load(); });
  worker.join();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(inputs, 0);

  loop.ProcessMessages();
  // Ten periods have gone by, yet one round of messages fires the timer once: missed periods are
  // not made up.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(inputs, 1);
}

TEST(SynchronizeTest, RunUntilServesCallsFromSeveralThreads) {
  ManualClock clock;
  EventLoop loop(clock);
  // Needs no atomic, as the calls of all four threads run one after another on the UI thread: 4 *
  // 50 = 200.
  int total = 0;  // UI thread only
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) loop.Synchronize([&] { ++total; });
      ++done;
      loop.Wake();
    });
  }
  loop.RunUntil([&] { return done.load() == 4; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(total, 200);
}

}  // namespace
}  // namespace tarnix

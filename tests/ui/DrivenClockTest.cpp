#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "toolkit/ui/Clock.h"
#include "toolkit/ui/DrivenRun.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {
namespace {

// A thread that paces itself by the clock, the way a transition's worker sleeps between frames.
class DrivenClockTest : public ::testing::Test {
 protected:
  void StartWaiter(uint32_t ms) {
    clock_.ThreadStarting();
    waiter_ = std::thread([this, ms] {
      std::unique_lock lock(mutex_);
      const uint32_t start = clock_.Ticks();
      for (uint32_t slept = 0; !stop_ && slept < ms; slept = clock_.Ticks() - start) {
        clock_.WaitFor(cv_, lock, ms - slept, [this] {
          ++looks_;
          seen_.notify_all();
          return stop_;
        });
        // Back before its time while the driver looks: this thread is slow to wait again.
        if (probing_ && !stop_ && clock_.Ticks() - start < ms) {
          early_ = true;
          seen_.notify_all();
          seen_.wait(lock, [this] { return driverLooked_; });
        }
      }
      wokeAt_ = clock_.Ticks();
      clock_.ThreadEnded();
    });
  }
  void TearDown() override {
    if (waiter_.joinable()) waiter_.join();
  }

  DrivenClock clock_;
  EventLoop loop_{clock_};
  std::thread waiter_;
  std::mutex mutex_;                  // guards everything below
  std::condition_variable cv_;        // the waiter's own, as a worker's wake-up
  std::condition_variable seen_;      // the waiter tells the test what it did
  int looks_ = 0;
  bool probing_ = false;
  bool early_ = false;
  bool stop_ = false;
  bool driverLooked_ = false;
  uint32_t wokeAt_ = 0;
};

// Woken without cause just while the driver looks for the next moment to move to, the waiter is
// still seen waiting, so the time stops at the end of its wait rather than jumping past it.
TEST_F(DrivenClockTest, AWaitWokenWithoutCauseStaysInSightOfTheDriver) {
  StartWaiter(50);
  uint32_t nextWake = 0;
  bool probed = false;
  RunDriven(loop_, clock_, 100, [&] {
    if (probed) return false;
    probed = true;
    std::unique_lock lock(mutex_);
    const int looks = looks_;
    probing_ = true;
    cv_.notify_all();
    seen_.wait(lock, [&] { return looks_ > looks || early_; });
    nextWake = clock_.NextWake();
    driverLooked_ = true;
    seen_.notify_all();
    return false;
  });
  waiter_.join();
  EXPECT_EQ(nextWake, 50u);
  EXPECT_EQ(wokeAt_, 50u);
  EXPECT_EQ(clock_.Ticks(), 100u);
}

// A wait whose condition comes true ends at once, without the time moving: a worker told to end
// while the driver waits for it is not left waiting for a time that never comes.
TEST_F(DrivenClockTest, AWaitEndsWhenItsConditionHolds) {
  StartWaiter(50);
  clock_.WaitUntilIdle([] { return false; });
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  waiter_.join();
  EXPECT_EQ(wokeAt_, 0u);
  EXPECT_EQ(clock_.NextWake(), UINT32_MAX);
}

}  // namespace
}  // namespace tarnix

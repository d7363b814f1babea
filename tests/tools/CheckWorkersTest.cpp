// Checks run on worker threads while the calling thread hears their results in order, and stops
// them at once when it gives up.
#include "tools/builder/CheckWorkers.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarnix {
namespace {

// Checks that end in an order the test chooses: each waits until the ones before it in `order`
// have ended. It notes which checks started and which are running.
class DrivenChecks {
 public:
  explicit DrivenChecks(std::vector<size_t> order) : order_(std::move(order)) {}

  CheckResult Check(size_t index) {
    std::unique_lock lock(mutex_);
    started_.push_back(index);
    ++running_;
    changed_.wait(lock, [&] { return released_ || (turn_ < order_.size() && order_[turn_] == index); });
    if (!released_) ++turn_;
    ended_.insert(index);
    --running_;
    changed_.notify_all();
    if (index == failing_) throw std::runtime_error("check " + std::to_string(index) + " failed");
    if (index % 3 == 1) return "problem " + std::to_string(index);
    return std::nullopt;
  }

  // From now on every check ends as soon as it starts.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  bool Ended(size_t index) {
    std::lock_guard lock(mutex_);
    return ended_.count(index) > 0;
  }
  std::vector<size_t> Started() {
    std::lock_guard lock(mutex_);
    return started_;
  }
  int Running() {
    std::lock_guard lock(mutex_);
    return running_;
  }

  size_t failing_ = SIZE_MAX;  // this check throws

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<size_t> order_;
  size_t turn_ = 0;
  bool released_ = false;
  std::vector<size_t> started_;
  std::set<size_t> ended_;
  int running_ = 0;
};

// What the calling thread heard.
struct Heard {
  std::vector<size_t> reported, ended;
  std::vector<CheckResult> results;
  bool otherThread = false;
};

void RunDriven(DrivenChecks& checks, size_t count, unsigned threads, Heard& heard,
         const std::function<void(size_t)>& onEnded = {}) {
  const std::thread::id caller = std::this_thread::get_id();
  RunChecks(
      count, threads, [&](size_t index) { return checks.Check(index); },
      [&](size_t index, const CheckResult& result) {
        heard.otherThread |= std::this_thread::get_id() != caller;
        // A result is told only once its check has ended.
        EXPECT_TRUE(checks.Ended(index)) << index;
        heard.reported.push_back(index);
        heard.results.push_back(result);
      },
      [&](size_t index) {
        heard.otherThread |= std::this_thread::get_id() != caller;
        heard.ended.push_back(index);
        if (onEnded) onEnded(index);
      });
}

TEST(RunChecksTest, ResultsComeInOrderWhicheverCheckEndsFirst) {
  struct Case {
    std::vector<size_t> order;  // in which the checks end
    unsigned threads;
  };
  for (const Case& c : {Case{{4, 2, 0, 3, 1, 5}, 6}, Case{{5, 4, 3, 2, 1, 0}, 8}, Case{{0, 1, 2, 3, 4, 5}, 6}}) {
    DrivenChecks checks(c.order);
    Heard heard;
    RunDriven(checks, c.order.size(), c.threads, heard);
    EXPECT_EQ(heard.reported, (std::vector<size_t>{0, 1, 2, 3, 4, 5})) << c.order[0];
    EXPECT_EQ(heard.results, (std::vector<CheckResult>{std::nullopt, "problem 1", std::nullopt, std::nullopt,
                                                        "problem 4", std::nullopt}));
    EXPECT_EQ(std::set<size_t>(heard.ended.begin(), heard.ended.end()).size(), c.order.size());
    EXPECT_FALSE(heard.otherThread);
  }
  // Fewer threads than checks, and nothing to check at all.
  DrivenChecks free({});
  free.Release();
  Heard heard;
  RunDriven(free, 50, 3, heard);
  ASSERT_EQ(heard.reported.size(), 50u);
  for (size_t i = 0; i < 50; ++i) EXPECT_EQ(heard.reported[i], i);
  EXPECT_EQ(heard.ended.size(), 50u);
  Heard none;
  RunDriven(free, 0, 3, none);
  EXPECT_TRUE(none.reported.empty() && none.ended.empty());
}

TEST(RunChecksTest, AFailedCheckIsRethrownInItsPlace) {
  // Check 2 fails after 3 and 4 have ended: 0 and 1 are told, nothing after.
  DrivenChecks checks({4, 3, 0, 1, 2, 5});
  checks.failing_ = 2;
  Heard heard;
  try {
    RunDriven(checks, 6, 6, heard, [&](size_t index) {
      if (index == 2) checks.Release();
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "check 2 failed");
  }
  EXPECT_EQ(heard.reported, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(checks.Running(), 0);  // the workers were joined
}

// A caller that gives up (the preview's writing is cancelled from its fraction callback) stops the
// workers: they end the checks in hand and take no more, though those end at once when it gives up.
TEST(RunChecksTest, GivingUpStopsTheWorkers) {
  for (unsigned threads : {1u, 3u, 8u}) {
    for (bool inReport : {false, true}) {
      DrivenChecks checks({0});  // check 0 ends, the others wait until the caller gives up
      const std::thread::id caller = std::this_thread::get_id();
      const auto giveUp = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        checks.Release();
        throw std::runtime_error("given up");
      };
      EXPECT_THROW(RunChecks(
                       100, threads, [&](size_t index) { return checks.Check(index); },
                       [&](size_t, const CheckResult&) {
                         if (inReport) giveUp();
                       },
                       [&](size_t) {
                         if (!inReport) giveUp();
                       }),
                   std::runtime_error);
      // One per worker, and the check that a worker took after check 0 before the caller heard of it.
      EXPECT_LE(checks.Started().size(), threads + 1u) << threads << " threads, in report: " << inReport;
      EXPECT_EQ(checks.Running(), 0);  // none is left running once the exception goes on
    }
  }
}

}  // namespace
}  // namespace tarnix

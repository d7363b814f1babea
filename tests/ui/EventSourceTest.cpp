#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"

namespace tarnix {
namespace {

// A backend queue like SDL's: events wait in it until polled, and an interrupt is remembered
// until a wait consumes it.
class QueueSource : public EventSource {
 public:
  QueueSource(EventLoop& loop, Window& window) : loop_(loop), window_(window) {}
  void Push(int key) {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
    cv_.notify_all();
  }
  void Poll() override {
    std::vector<int> keys;
    {
      std::lock_guard lock(mutex_);
      keys.swap(keys_);
    }
    for (int k : keys) loop_.PostInput(window_, {InputKind::KeyDown, 0, 0, MouseButton::None, k});
  }
  void WaitFor(uint32_t) override {
    // Never times out here: the test only ends waits with events or interrupts.
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return interrupted_ || !keys_.empty(); });
    interrupted_ = false;
    ++waits;
  }
  void Interrupt() override {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    cv_.notify_all();
  }
  int waits = 0;

 private:
  EventLoop& loop_;
  Window& window_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<int> keys_;
  bool interrupted_ = false;
};

TEST(EventSourceTest, BackendEventsAndCallsFromOtherThreadsBothEndTheWait) {
  ManualClock clock;
  EventLoop loop(clock);
  HeadlessWindow window(loop, 10, 10);
  QueueSource source(loop, window);
  loop.SetEventSource(&source);
  std::vector<int> keys;
  window.SetOnInput([&](const InputEvent& e) { keys.push_back(e.Key); });

  std::atomic<bool> synchronized{false};
  std::thread backend([&] {
    source.Push(65);
    loop.Synchronize([&] { synchronized = true; });
    source.Push(kKeyEscape);
  });
  loop.RunUntil([&] { return synchronized && keys.size() == 2; });
  backend.join();
  EXPECT_EQ(keys, (std::vector<int>{65, kKeyEscape}));
  loop.SetEventSource(nullptr);
}

// A display closes while other threads (the signal watcher, a worker) still post: once removed,
// the source is never woken again, so it may be destroyed at once.
TEST(EventSourceTest, ARemovedSourceIsNoLongerWokenByOtherThreads) {
  ManualClock clock;
  EventLoop loop(clock);
  HeadlessWindow window(loop, 10, 10);
  std::atomic<bool> stop{false};
  std::thread poster([&] {
    while (!stop) loop.Wake();
  });
  for (int i = 0; i < 200; ++i) {
    auto source = std::make_unique<QueueSource>(loop, window);
    loop.SetEventSource(source.get());
    loop.SetEventSource(nullptr);
  }
  stop = true;
  poster.join();
}

}  // namespace
}  // namespace tarnix

#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "transitions/Tarnixscreen.h"

namespace tarnix {

// The worker of a threaded transition. It only keeps time: each step runs on the UI thread through
// the event loop's Synchronize, and it sleeps on the loop's clock so that a frame takes at least
// the control's Delay. When its loop ends it hands the end of the run to the UI thread the same
// way. It starts running when created; the control joins it once Ended() holds.
class TAnimateThread {
 public:
  TAnimateThread(TCustomTarnixscreen& control, TThreadPriority priority);
  ~TAnimateThread();
  TAnimateThread(const TAnimateThread&) = delete;
  TAnimateThread& operator=(const TAnimateThread&) = delete;

  TCustomTarnixscreen& Control;

  // Asks the thread to end; a sleep between frames is cut short.
  void Terminate();
  bool Terminated() const { return terminated_.load(); }
  // The thread's run, its end callback included, is over; joining no longer waits for anything.
  bool Ended() const { return ended_.load(); }
  void Join();

  // The control was destroyed from inside one of this thread's calls to the UI thread and no
  // longer owns it: the thread touches neither the control nor the loop again, and frees itself
  // once that call has returned. UI thread only, during that call.
  void Orphan();
  // Threads orphaned and not yet ended, so that whoever ends the event loop can wait for them.
  static int OrphansRunning() { return orphans_.load(); }

 private:
  void Execute(TThreadPriority priority);
  bool EndReached() const;
  void Sleep(uint32_t ms);

  std::atomic<bool> terminated_{false};
  std::atomic<bool> ended_{false};
  std::atomic<bool> orphaned_{false};
  static inline std::atomic<int> orphans_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
};

}  // namespace tarnix

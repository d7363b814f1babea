#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/ui/Clock.h"
#include "toolkit/ui/EventSource.h"
#include "toolkit/ui/Input.h"

namespace tarnix {

class Timer;
class Window;

// The UI thread's loop. The thread that creates it is the UI thread. It serves, in this order:
// calls other threads hand over through Synchronize, input messages (each shown to the message
// hook before it is dispatched to its window), due timers, and finally the paints of windows with
// an invalid area. Everything but Synchronize, PostInput, Wake and Quit belongs to the UI thread.
class EventLoop {
 public:
  explicit EventLoop(Clock& clock = SystemClock());
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& GetClock() { return clock_; }
  uint32_t Ticks() const { return clock_.Ticks(); }
  bool IsUIThread() const { return std::this_thread::get_id() == uiThread_; }

  // Runs fn on the UI thread and blocks the calling thread until it has run; a failure of fn is
  // raised again in the caller. Called on the UI thread, fn runs at once.
  void Synchronize(const std::function<void()>& fn);

  // Makes a UI thread blocked in WaitUntil or WaitMessage look at its condition again.
  void Wake();

  // Blocks the UI thread until done() holds, serving only Synchronize calls meanwhile: a thread
  // that the UI thread waits for may still need the UI thread to finish. done() is checked after
  // every served call and after every Wake.
  void WaitUntil(const std::function<bool()>& done);

  // Handles everything pending now, then returns.
  void ProcessMessages();

  // Blocks until a call, an input message or a paint is pending, a timer is due, Quit was asked,
  // or timeoutMs milliseconds of the clock have passed.
  void WaitMessage(uint32_t timeoutMs);

  // Handles messages until Quit.
  void Run();
  // Handles messages until done() holds (checked after every round of ProcessMessages).
  void RunUntil(const std::function<bool()>& done);
  void Quit();

  // Queues an input message for a window; any thread.
  void PostInput(Window& window, const InputEvent& event);

  // Installs a backend's event queue (none by default), or removes it; UI thread. Other threads
  // wake the source while they post, so it is swapped under the loop's lock.
  void SetEventSource(EventSource* source);

  // Sees every input message before it is dispatched; setting Handled stops the dispatch.
  using MessageHook = std::function<void(Window& window, const InputEvent& event, bool& Handled)>;
  void SetMessageHook(MessageHook hook) { hook_ = std::move(hook); }

  // Milliseconds until the next timer is due (0 when one is due now); UINT32_MAX when no timer
  // will fire.
  uint32_t MsToNextTimer() const;
  // A call, an input message, a quit request or a paint waits to be handled (a bare Wake is none).
  bool HasPendingWork() const;

 private:
  friend class Timer;
  friend class Window;
  struct Call {
    const std::function<void()>* Fn;
    bool Done = false;
    std::exception_ptr Failure;
  };
  struct PostedInput {
    Window* Target;
    InputEvent Event;
  };

  bool ServeCalls();                     // true when it ran at least one
  void Notify();                         // wakes the UI thread; mutex_ held
  bool PendingLocked() const;            // a call, input or quit request waits
  bool HasInvalidWindow() const;
  void DispatchInput();
  void FireTimers();
  void PaintWindows();

  Clock& clock_;
  std::thread::id uiThread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;         // the UI thread waits here
  std::condition_variable callDone_;     // callers of Synchronize wait here
  std::deque<Call*> calls_;
  std::deque<PostedInput> input_;
  bool wakeRequested_ = false;
  bool quit_ = false;
  MessageHook hook_;
  EventSource* source_ = nullptr;
  std::vector<Timer*> timers_;           // UI thread only
  std::vector<Window*> windows_;         // UI thread only, except the lookup in PostInput's dispatch
};

}  // namespace tarnix

#include "toolkit/ui/EventLoop.h"

#include <algorithm>
#include <climits>

#include "toolkit/base/Geometry.h"
#include "toolkit/ui/Timer.h"
#include "toolkit/ui/Window.h"

namespace tarnix {

namespace {
constexpr uint32_t kForever = UINT32_MAX;

// Handlers run from the loop swallow their own failures; one that escapes must not end the loop.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}
}  // namespace

EventLoop::EventLoop(Clock& clock) : clock_(clock), uiThread_(std::this_thread::get_id()) {}

EventLoop::~EventLoop() = default;

void EventLoop::Synchronize(const std::function<void()>& fn) {
  if (IsUIThread()) {
    fn();
    return;
  }
  Call call{&fn, false, nullptr};
  std::unique_lock lock(mutex_);
  calls_.push_back(&call);
  Notify();
  callDone_.wait(lock, [&] { return call.Done; });
  if (call.Failure) std::rethrow_exception(call.Failure);
}

void EventLoop::SetEventSource(EventSource* source) {
  std::lock_guard lock(mutex_);
  source_ = source;
}

void EventLoop::Notify() {
  wake_.notify_all();
  if (source_) source_->Interrupt();
}

void EventLoop::Wake() {
  std::lock_guard lock(mutex_);
  wakeRequested_ = true;
  Notify();
}

bool EventLoop::ServeCalls() {
  bool served = false;
  std::unique_lock lock(mutex_);
  while (!calls_.empty()) {
    Call* call = calls_.front();
    calls_.pop_front();
    lock.unlock();
    std::exception_ptr failure;
    try {
      (*call->Fn)();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // The caller may free the call as soon as Done is seen: nothing touches it afterwards.
    call->Failure = failure;
    call->Done = true;
    callDone_.notify_all();
    served = true;
  }
  return served;
}

void EventLoop::WaitUntil(const std::function<bool()>& done) {
  for (;;) {
    ServeCalls();
    if (done()) return;
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return !calls_.empty() || wakeRequested_; });
    wakeRequested_ = false;
  }
}

void EventLoop::ProcessMessages() {
  if (source_) Guarded([this] { source_->Poll(); });
  ServeCalls();
  DispatchInput();
  FireTimers();
  PaintWindows();
}

bool EventLoop::PendingLocked() const { return !calls_.empty() || !input_.empty() || quit_ || wakeRequested_; }

bool EventLoop::HasPendingWork() const {
  {
    std::lock_guard lock(mutex_);
    if (!calls_.empty() || !input_.empty() || quit_) return true;
  }
  return HasInvalidWindow();
}

bool EventLoop::HasInvalidWindow() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const Window* w) { return !IsRectEmpty(w->InvalidArea()); });
}

uint32_t EventLoop::MsToNextTimer() const {
  uint32_t next = kForever;
  const uint32_t now = clock_.Ticks();
  for (const Timer* t : timers_) {
    if (!t->enabled_ || t->interval_ == 0) continue;
    const uint32_t elapsed = now - t->start_;
    next = std::min(next, elapsed >= t->interval_ ? 0 : t->interval_ - elapsed);
  }
  return next;
}

void EventLoop::WaitMessage(uint32_t timeoutMs) {
  if (HasInvalidWindow()) return;
  const uint32_t ms = std::min(timeoutMs, MsToNextTimer());
  std::unique_lock lock(mutex_);
  if (source_ && !PendingLocked() && ms != 0) {
    // The backend's wait ends on its own events and, through Interrupt, on ours.
    lock.unlock();
    source_->WaitFor(ms);
    lock.lock();
  } else if (!PendingLocked() && ms != 0) {
    // Waiting with no end in sight is a plain wait for work: a manual clock must not jump ahead.
    if (ms == kForever)
      wake_.wait(lock, [&] { return PendingLocked(); });
    else
      clock_.WaitFor(wake_, lock, ms, [&] { return PendingLocked(); });
  }
  wakeRequested_ = false;
}

void EventLoop::Run() {
  for (;;) {
    ProcessMessages();
    {
      std::lock_guard lock(mutex_);
      if (quit_) {
        quit_ = false;
        return;
      }
    }
    WaitMessage(kForever);
  }
}

void EventLoop::RunUntil(const std::function<bool()>& done) {
  for (;;) {
    ProcessMessages();
    if (done()) return;
    WaitMessage(kForever);
  }
}

void EventLoop::Quit() {
  std::lock_guard lock(mutex_);
  quit_ = true;
  Notify();
}

void EventLoop::PostInput(Window& window, const InputEvent& event) {
  std::lock_guard lock(mutex_);
  input_.push_back({&window, event});
  Notify();
}

void EventLoop::DispatchInput() {
  std::deque<PostedInput> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(input_);
  }
  const auto open = [this](const Window* w) {
    return std::find(windows_.begin(), windows_.end(), w) != windows_.end();
  };
  for (const PostedInput& in : batch) {
    // A window may have closed since the message was queued, or in the hook (an exit closes the
    // show with its cover windows).
    if (!open(in.Target)) continue;
    Guarded([&] {
      bool handled = false;
      if (hook_) hook_(*in.Target, in.Event, handled);
      if (!handled && open(in.Target)) in.Target->DispatchInput(in.Event);
    });
  }
}

void EventLoop::FireTimers() {
  // Handlers may create, change or destroy timers: walk a copy and re-check each entry.
  const std::vector<Timer*> snapshot = timers_;
  for (Timer* t : snapshot) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    if (!t->enabled_ || t->interval_ == 0) continue;
    const uint32_t now = clock_.Ticks();
    if (now - t->start_ < t->interval_) continue;
    t->start_ = now;
    if (t->onTimer_) Guarded(t->onTimer_);
  }
}

void EventLoop::PaintWindows() {
  const std::vector<Window*> snapshot = windows_;
  for (Window* w : snapshot) {
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) continue;
    Guarded([w] { w->Update(); });
  }
}

}  // namespace tarnix

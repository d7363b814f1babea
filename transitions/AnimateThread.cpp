#include "transitions/AnimateThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "toolkit/ui/EventLoop.h"

namespace tarnix {

namespace {
// Thread priorities become the thread's nice value. Raising it needs privileges the saver does
// not have, so the higher priorities quietly stay at normal.
void ApplyPriority(TThreadPriority priority) {
  static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -20};
  const int nice = kNice[std::min<size_t>(size_t(priority), std::size(kNice) - 1)];
  if (nice != 0) setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), nice);
}
}  // namespace

TAnimateThread::TAnimateThread(TCustomTarnixscreen& control, TThreadPriority priority)
    : Control(control) {
  control.Loop().GetClock().ThreadStarting();
  thread_ = std::thread([this, priority] { Execute(priority); });
}

TAnimateThread::~TAnimateThread() {
  Terminate();
  Join();
}

void TAnimateThread::Terminate() {
  {
    std::lock_guard lock(mutex_);
    terminated_.store(true);
  }
  wake_.notify_all();
}

void TAnimateThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void TAnimateThread::Orphan() {
  ++orphans_;
  orphaned_.store(true);
  Terminate();
}

bool TAnimateThread::EndReached() const {
  return Control.Reverse() ? Control.Progress() == 0 : Control.Progress() == 100;
}

void TAnimateThread::Sleep(uint32_t ms) {
  Clock& clock = Control.Loop().GetClock();
  const uint32_t start = clock.Ticks();
  std::unique_lock lock(mutex_);
  for (uint32_t slept = 0; !terminated_.load() && slept < ms; slept = clock.Ticks() - start)
    clock.WaitFor(wake_, lock, ms - slept, [this] { return terminated_.load(); });
}

void TAnimateThread::Execute(TThreadPriority priority) {
  ApplyPriority(priority);
  EventLoop& loop = Control.Loop();
  Clock& clock = loop.GetClock();
  while (!Terminated() && !Control.Manual() && !Control.Stopping()) {
    try {
      const uint32_t t0 = clock.Ticks();
      loop.Synchronize([this] { Control.WorkerStep(*this); });
      // Ended or destroyed by a handler of that step: the control may be gone.
      if (Terminated()) break;
      const uint32_t elapsed = clock.Ticks() - t0;
      const uint16_t delay = Control.Delay();
      if (EndReached())
        Terminate();
      else if (elapsed < delay)
        Sleep(delay - elapsed);
    } catch (...) {
      // A failing step is skipped; the next one may well succeed.
    }
  }
  if (!orphaned_.load()) {
    try {
      loop.Synchronize([this] { Control.WorkerFinished(*this); });
    } catch (...) {
    }
  }
  if (orphaned_.load()) {
    // Nobody owns or joins this object any more.
    thread_.detach();
    delete this;
    --orphans_;
    return;
  }
  clock.ThreadEnded();
  ended_.store(true);
  // The control may join and free this object as soon as it sees Ended(): only the loop is touched.
  loop.Wake();
}

}  // namespace tarnix

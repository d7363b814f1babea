#include "toolkit/ui/ShutdownSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
// Bytes of the pipe besides signal numbers.
constexpr unsigned char kLookAgain = 0;
constexpr unsigned char kStop = 255;

// One pipe for the whole process, never closed: a handler that runs while an instance ends must
// not write into a descriptor that has meanwhile been reused.
int readEnd = -1;
int writeEnd = -1;
struct sigaction earlier[kSignals.size()];
ShutdownSignals* current = nullptr;  // guarded by currentMutex
std::mutex currentMutex;

extern "C" void OnSignal(int signal) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = write(writeEnd, &byte, 1);  // a full pipe has the news already
  errno = savedErrno;
}

void Send(unsigned char byte) {
  while (write(writeEnd, &byte, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

struct ShutdownHandler::OnLoop {
  EventLoop& loop;
  std::function<void(int)> end;
  Timer timer;
  int signal = 0;
  bool served = false;  // the call handed to the loop has run; guarded by the ShutdownSignals' mutex
};

ShutdownSignals::ShutdownSignals() {
  if (readEnd < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    readEnd = ends[0];
    writeEnd = ends[1];
  }
  unsigned char stale;
  while (read(readEnd, &stale, 1) > 0) {
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &earlier[i]);
  {
    std::lock_guard lock(currentMutex);
    current = this;
  }
  watcher_ = std::thread([this] { Watch(); });
}

ShutdownSignals::~ShutdownSignals() {
  Send(kStop);
  watcher_.join();
  {
    std::lock_guard lock(currentMutex);
    current = nullptr;
  }
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &earlier[i], nullptr);
}

int ShutdownSignals::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void ShutdownSignals::Kick() { Send(kLookAgain); }

void ShutdownSignals::Watch() {
  for (;;) {
    pollfd wait{readEnd, POLLIN, 0};
    if (poll(&wait, 1, -1) < 0) continue;  // interrupted
    unsigned char byte;
    if (read(readEnd, &byte, 1) != 1) continue;
    if (byte == kStop) return;
    std::unique_lock lock(mutex_);
    if (byte != kLookAgain && received_ == 0) received_ = byte;
    AskHandler(lock);
  }
}

void ShutdownSignals::AskHandler(std::unique_lock<std::mutex>& lock) {
  ShutdownHandler* handler = handler_;
  if (received_ == 0 || !handler || handler->asked_) return;
  handler->asked_ = true;
  asking_ = handler;
  const int signal = received_;
  lock.unlock();
  handler->Ask(*this, signal);  // its destructor waits until asking_ lets it go
  lock.lock();
  asking_ = nullptr;
  callDone_.notify_all();
}

int ShutdownExitCode(int signal) { return signal == 0 || signal == SIGTERM ? 0 : 128 + signal; }

ShutdownHandler::ShutdownHandler(EventLoop& loop, std::function<void(int)> end)
    : onLoop_(new OnLoop{loop, std::move(end), Timer(loop, {}, 1, false)}) {
  onLoop_->timer.SetOnTimer([this] {
    onLoop_->timer.SetEnabled(false);
    onLoop_->end(onLoop_->signal);
  });
  Register();
}

ShutdownHandler::ShutdownHandler(std::function<void(int)> handOn) : handOn_(std::move(handOn)) { Register(); }

void ShutdownHandler::Register() {
  std::lock_guard currentLock(currentMutex);
  if (!current) return;
  std::lock_guard lock(current->mutex_);
  current->handler_ = this;
  if (current->received_ != 0) current->Kick();  // a signal that came before: ask now
}

void ShutdownHandler::Ask(ShutdownSignals& signals, int signal) {
  if (handOn_) {
    handOn_(signal);
    return;
  }
  // Only the timer is started here: the end itself runs from the loop's own round, not inside
  // whatever wait of the UI thread serves this call.
  onLoop_->loop.Synchronize([&] {
    std::lock_guard lock(signals.mutex_);
    onLoop_->served = true;
    if (cancelled_) return;
    onLoop_->signal = signal;
    onLoop_->timer.SetEnabled(true);
  });
}

ShutdownHandler::~ShutdownHandler() {
  std::unique_lock currentLock(currentMutex);
  if (!current) return;
  ShutdownSignals& signals = *current;
  currentLock.unlock();  // the instance outlives its handlers
  std::unique_lock lock(signals.mutex_);
  cancelled_ = true;
  if (signals.handler_ == this) signals.handler_ = nullptr;
  if (signals.asking_ != this) return;
  if (onLoop_) {
    // The watcher may be waiting for this very thread to serve its call.
    lock.unlock();
    onLoop_->loop.WaitUntil([&] {
      std::lock_guard served(signals.mutex_);
      return onLoop_->served;
    });
    lock.lock();
  }
  signals.callDone_.wait(lock, [&] { return signals.asking_ != this; });
}

}  // namespace tarnix

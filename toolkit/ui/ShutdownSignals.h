#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tarnix {

class EventLoop;
class ShutdownHandler;

// Turns SIGTERM, SIGINT and SIGHUP into an orderly end of the run, in every mode. The signal
// handlers only write the signal's number into a pipe (write is async-signal-safe); a watcher
// thread reads it and asks the registered ShutdownHandler to end the run, once: a further signal
// changes nothing, the end being under way already. While no handler is registered (start-up),
// the signal waits: start-up looks at Received() between its steps and ends the run through its
// normal shut-down, and a handler registered later is asked at once.
//
// Handlers rather than blocked signals: a blocked signal mask is inherited by every program the
// saver starts (a web browser through xdg-open), while caught signals return to their default in
// a started program. One instance per process, made at the very start of the run.
class ShutdownSignals {
 public:
  ShutdownSignals();
  // Stops the watcher and restores the signals' earlier handling.
  ~ShutdownSignals();
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  // The first of the three signals received so far; 0 while none has come. Any thread.
  int Received() const;

 private:
  friend class ShutdownHandler;
  void Watch();
  void Kick();  // makes the watcher look at the state again
  void AskHandler(std::unique_lock<std::mutex>& lock);

  std::thread watcher_;
  mutable std::mutex mutex_;
  std::condition_variable callDone_;
  int received_ = 0;
  ShutdownHandler* handler_ = nullptr;  // the registered handler
  ShutdownHandler* asking_ = nullptr;   // the handler the watcher is asking now
};

// The process exit code of a run that `signal` ended: 0 for SIGTERM, the way a screen-saver
// daemon ends the programs it started; 128 + the signal's number for the others (130 for SIGINT).
int ShutdownExitCode(int signal);

// Registers what ends the run when a signal asks for it, for as long as it lives; one at a time,
// the latest counts. Without a ShutdownSignals instance (tests of windows) it does nothing.
// Created and destroyed on the thread it names.
class ShutdownHandler {
 public:
  // `end(signal)` runs once on the UI thread of `loop`, from a timer of the loop, never inside
  // another handler's wait; also for a signal that came before the registration.
  ShutdownHandler(EventLoop& loop, std::function<void(int)> end);
  // `handOn(signal)` runs once on the watcher's thread: it may only hand the request on to the
  // thread that owns the window (for example with g_idle_add), or end the process itself where no
  // loop runs and nothing writes files meanwhile.
  explicit ShutdownHandler(std::function<void(int)> handOn);
  // Once it returns the handler is not called any more.
  ~ShutdownHandler();
  ShutdownHandler(const ShutdownHandler&) = delete;
  ShutdownHandler& operator=(const ShutdownHandler&) = delete;

 private:
  friend class ShutdownSignals;
  struct OnLoop;
  void Register();
  // Watcher thread, without the instance's mutex.
  void Ask(ShutdownSignals& signals, int signal);

  std::function<void(int)> handOn_;
  std::unique_ptr<OnLoop> onLoop_;
  bool asked_ = false;      // guarded by the ShutdownSignals' mutex
  bool cancelled_ = false;  // likewise: the destructor has begun
};

}  // namespace tarnix

/*
 * Runs one child process and watches it through a single pipe that carries both its standard
 * output and its standard error. Start spawns the child; after that Poll, Wait or Stop must reap
 * it, and all three finish in Reaped, which resets the state for the next Start. Drain moves
 * output from the pipe into whole lines, which are echoed and kept for the report. A pid_ above 0
 * means a child not yet reaped, and output_ at or above 0 a pipe still open; the pipe can close
 * before the child ends.
 */
#include "tools/maker/ShowChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include "tools/maker/MakerProject.h"

extern char** environ;

namespace tarnix {
namespace {

// Bounds the memory used for a child that writes for hours; older lines are dropped first.
constexpr size_t kKeptLines = 6;

}  // namespace

std::string ChildEnd::Describe() const {
  std::string text = signal != 0 ? "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"
                                 : "exit status " + std::to_string(exitCode);
  if (!lastLines.empty()) text += ": " + lastLines.back();
  return text;
}

void ShowChild::Start(const std::vector<std::string>& command) {
  Stop();
  if (command.empty()) throw TMakerError("no program to start");
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copies that adddup2 makes as 1 and 2
  // stay open there.
  if (pipe2(fds, O_CLOEXEC) != 0) throw TMakerError(std::string("cannot make a pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  // The child starts with the signals' default handling and none blocked, whatever the maker's are.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // A signal ignored in the parent stays ignored across exec, so a maker that ignores SIGTERM
  // would otherwise start children that Stop can only kill.
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go, or read would never report end of file while the maker itself
  // held the pipe open.
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    throw TMakerError("cannot start " + command[0] + ": " + std::strerror(failed));
  }
  // Drain reads until nothing is left, so a blocking pipe would freeze the caller as soon as the
  // child fell silent.
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  output_ = fds[0];
  partial_.clear();
  lastLines_.clear();
}

void ShowChild::Line(std::string line) {
  std::cerr << line << '\n';
  lastLines_.push_back(std::move(line));
  if (lastLines_.size() > kKeptLines) lastLines_.pop_front();
}

// Text without a line end waits in partial_ for the next call: "10%\r20%\rdo" yields the lines
// "10%" and "20%" and keeps "do". A "\r\n" pair gives an empty second line, which is dropped.
void ShowChild::Drain(int waitMs) {
  if (output_ < 0) return;
  if (waitMs > 0) {
    pollfd ready{output_, POLLIN, 0};
    poll(&ready, 1, waitMs);
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file: every writer is gone (the child and whatever it started).
      if (n == 0) {
        close(output_);
        output_ = -1;
      }
      break;
    }
    partial_.append(buffer, size_t(n));
    // A progress line redrawn in place ends in a carriage return; each draw counts as a line.
    for (size_t end; (end = partial_.find_first_of("\r\n")) != std::string::npos;) {
      std::string line = partial_.substr(0, end);
      partial_.erase(0, end + 1);
      if (!line.empty()) Line(std::move(line));
    }
  }
}

// Takes the wait status of a child already reaped. pid_ is cleared first, since the system may
// give that number to another process. Then the last output is read, an unfinished line counts as
// a line, and the pipe is closed even if a process the child started still holds it.
ChildEnd ShowChild::Reaped(int status) {
  pid_ = -1;
  Drain(0);
  if (!partial_.empty()) Line(std::exchange(partial_, {}));
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
  ChildEnd end;
  if (WIFSIGNALED(status))
    end.signal = WTERMSIG(status);
  else
    end.exitCode = WEXITSTATUS(status);
  end.lastLines.assign(lastLines_.begin(), lastLines_.end());
  return end;
}

std::optional<ChildEnd> ShowChild::Poll() {
  if (pid_ <= 0) return std::nullopt;
  Drain(0);
  int status = 0;
  // WNOHANG returns 0 while the child runs, so only its own pid means that it ended.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
  return Reaped(status);
}

std::optional<ChildEnd> ShowChild::Wait() {
  if (pid_ <= 0) return std::nullopt;
  // Reading on while waiting, so that a child with much to say never blocks on a full pipe.
  while (output_ >= 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) return Reaped(status);
    Drain(100);
  }
  // The pipe is at its end but the child may still be running, so from here a blocking wait is
  // enough; a signal that interrupts it starts it again.
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  return Reaped(status);
}

void ShowChild::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace_;
  int status = 0;
  for (;;) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      std::cerr << "tarnix-maker: the runtime (process " << pid_ << ") did not end when asked; killed it\n";
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    // Output is still read during the grace time, as a child stuck on a full pipe could not end.
    // Waits are at most 20 ms, so the end is noticed soon; with the pipe closed, poll on nothing
    // serves as a sleep.
    if (output_ >= 0)
      Drain(int(std::min<int64_t>(left.count(), 20)));
    else
      poll(nullptr, 0, int(std::min<int64_t>(left.count(), 20)));
  }
  Reaped(status);
}

}  // namespace tarnix

#pragma once
// One child process of the runtime (a preview, a show in a window, a render), started with an
// argument vector. What it writes on standard error and standard output is passed on to the
// maker's standard error line by line and its last lines are kept, to say why it failed.
#include <sys/types.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tarnix {

// How a child ended.
struct ChildEnd {
  int exitCode = 0;  // when it exited
  int signal = 0;    // the signal that ended it, else 0
  std::vector<std::string> lastLines;  // its last lines of output, oldest first

  bool Failed() const { return signal != 0 || exitCode != 0; }
  // "exit status 1" or "ended by signal 11 (Segmentation fault)", then the last line it wrote.
  std::string Describe() const;
};

class ShowChild {
 public:
  // `grace`: how long Stop waits after SIGTERM before it kills the child.
  explicit ShowChild(std::chrono::milliseconds grace = std::chrono::seconds(3)) : grace_(grace) {}
  ~ShowChild() { Stop(); }
  ShowChild(const ShowChild&) = delete;
  ShowChild& operator=(const ShowChild&) = delete;

  // Starts `command` (the program first). Throws TMakerError when it cannot be started; a child
  // still running is stopped first.
  void Start(const std::vector<std::string>& command);
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Passes on what the child wrote since the last call and, when it has ended, reaps it and says
  // how it ended (once). Never blocks.
  std::optional<ChildEnd> Poll();
  // Blocks until the child ends by itself and says how; nothing when none runs.
  std::optional<ChildEnd> Wait();
  // Asks the child to end (SIGTERM), kills it when it has not ended after the grace time, and
  // reaps it. Nothing is reported for a child ended this way.
  void Stop();

 private:
  // Reads what is there to read; `waitMs` > 0 waits that long for something to arrive.
  void Drain(int waitMs);
  void Line(std::string line);
  ChildEnd Reaped(int status);

  std::chrono::milliseconds grace_;
  pid_t pid_ = -1;
  int output_ = -1;  // the read end of the child's standard output and error
  std::string partial_;
  std::deque<std::string> lastLines_;
};

}  // namespace tarnix

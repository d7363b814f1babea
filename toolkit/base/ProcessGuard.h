#pragma once
#include <string>

namespace tarnix {

// Keeps a second copy of the program from running: an exclusive, non-blocking lock on the file
// lock/qalendorscreensaverimage inside the working folder. The lock lives in a sub-folder because
// shut-down empties the working folder itself. The system frees the lock when the process ends.
class ProcessGuard {
 public:
  enum class Result { Acquired, AlreadyRunning, Failed };

  ProcessGuard() = default;
  ~ProcessGuard();
  ProcessGuard(const ProcessGuard&) = delete;
  ProcessGuard& operator=(const ProcessGuard&) = delete;

  // `workingFolder` ends with "/". AlreadyRunning: another holder has the lock. Failed: the lock file
  // could not be created or opened.
  Result Acquire(const std::string& workingFolder);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tarnix

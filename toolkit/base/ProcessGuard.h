#pragma once
#include <string>

namespace tarnix {

// Keeps a second copy of the program from running. Two marks, both held until the process ends:
// - an exclusive, non-blocking lock on the file lock/qalendorscreensaverimage inside the working
//   folder, when that folder is private (the lock lives in a sub-folder because shut-down empties
//   the working folder itself);
// - a listening socket in the abstract namespace named after the user and the working folder's
//   path, which needs no folder at all, so that a copy whose working folder is refused (planted
//   by someone else, or made shared) is still turned away.
class ProcessGuard {
 public:
  enum class Result { Acquired, AlreadyRunning, Failed };

  ProcessGuard() = default;
  ~ProcessGuard();
  ProcessGuard(const ProcessGuard&) = delete;
  ProcessGuard& operator=(const ProcessGuard&) = delete;

  // `workingFolder` ends with "/"; it need not be usable. AlreadyRunning: another copy holds either
  // mark. Failed: neither mark could be taken.
  Result Acquire(const std::string& workingFolder);
  bool Held() const { return lockFd_ >= 0 || socketFd_ >= 0; }

 private:
  Result AcquireSocket(const std::string& workingFolder);
  Result AcquireLockFile(const std::string& workingFolder);
  int lockFd_ = -1;
  int socketFd_ = -1;
};

}  // namespace tarnix

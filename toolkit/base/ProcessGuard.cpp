#include "toolkit/base/ProcessGuard.h"

#include "toolkit/base/WorkingFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tarnix {

ProcessGuard::~ProcessGuard() {
  if (fd_ >= 0) ::close(fd_);
}

ProcessGuard::Result ProcessGuard::Acquire(const std::string& workingFolder) {
  if (fd_ >= 0) return Result::Acquired;
  const std::string lockFolder = workingFolder + "lock/";
  if (!EnsurePrivateFolder(lockFolder)) return Result::Failed;
  const std::string lockFile = lockFolder + "qalendorscreensaverimage";
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::AlreadyRunning : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

}  // namespace tarnix

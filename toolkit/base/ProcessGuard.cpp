#include "toolkit/base/ProcessGuard.h"

#include "toolkit/base/WorkingFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tarnix {
namespace {

// The socket's name: the user and a stable hash (FNV-1a) of the working folder's path, which may
// be longer than a socket name can be. Runtimes of other builds must agree on it.
std::string SocketName(const std::string& workingFolder) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char c : workingFolder) hash = (hash ^ c) * 0x100000001b3u;
  char name[96];
  std::snprintf(name, sizeof name, "qalendorscreensaverimage-%u-%016llx", unsigned(::getuid()),
                static_cast<unsigned long long>(hash));
  return name;
}

// True when the socket listening under `address` belongs to this user. A name taken by another
// user is a squatter's, not a copy of ours; it must not keep us from running. The holder never
// accepts, so each check leaves a connection queued: the connect must not block on a full queue
// (that answers false, and the lock file alone guards).
bool HeldByThisUser(const sockaddr_un& address, socklen_t length) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ucred peer{};
  socklen_t size = sizeof peer;
  const bool ours = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
  ::close(fd);
  return ours;
}

}  // namespace

ProcessGuard::~ProcessGuard() {
  if (lockFd_ >= 0) ::close(lockFd_);
  if (socketFd_ >= 0) ::close(socketFd_);
}

ProcessGuard::Result ProcessGuard::Acquire(const std::string& workingFolder) {
  if (Held()) return Result::Acquired;
  const Result socket = AcquireSocket(workingFolder);
  if (socket == Result::AlreadyRunning) return socket;
  // A refused working folder gets no lock file inside it; the socket alone guards then.
  const Result lock = EnsurePrivateFolder(workingFolder) ? AcquireLockFile(workingFolder) : Result::Failed;
  if (lock == Result::AlreadyRunning) {
    if (socketFd_ >= 0) ::close(socketFd_);
    socketFd_ = -1;
    return lock;
  }
  return Held() ? Result::Acquired : Result::Failed;
}

ProcessGuard::Result ProcessGuard::AcquireSocket(const std::string& workingFolder) {
  const std::string name = SocketName(workingFolder);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A leading zero byte puts the name in the abstract namespace: no file, freed with the process.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Result::Failed;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, SOMAXCONN) == 0) {
    socketFd_ = fd;
    return Result::Acquired;
  }
  const bool busy = errno == EADDRINUSE;
  ::close(fd);
  return busy && HeldByThisUser(address, length) ? Result::AlreadyRunning : Result::Failed;
}

ProcessGuard::Result ProcessGuard::AcquireLockFile(const std::string& workingFolder) {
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
  lockFd_ = fd;
  return Result::Acquired;
}

}  // namespace tarnix

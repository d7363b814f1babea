/*
 * Reads and replaces whole files with POSIX calls. WriteFileAtomically fills a temporary file,
 * flushes it and renames it over the target. Fail builds its exception from errno, so the error
 * paths save errno before cleaning up and restore it afterwards.
 */
#include "toolkit/base/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tarnix {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      // Bytes gathered before the failure are discarded, so a caller never takes part of a file
      // for the whole.
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, size_t(n));
  }
  ::close(fd);
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a cause is supplied for the caller to report.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // The temporary file sits in the target's folder because rename cannot cross file systems.
  // mkstemp replaces the X's in place.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) Fail("cannot create a file beside " + path);
  // Keep the permissions of the file being replaced; a new file gets the usual mode.
  struct stat old{};
  // mkstemp creates the file with mode 0600, so the mode is set in both branches; with a umask of
  // 022 a new file gets 0644.
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (!WriteAll(fd, bytes)) {
    const int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    Fail("cannot write " + path);
  }
  // The bytes are flushed before the rename, so the name does not move to data that has yet to
  // reach the disk.
  const bool synced = ::fsync(fd) == 0;
  // Kept because close may overwrite errno; if both calls fail, the fsync error is the one
  // reported.
  const int syncError = errno;
  if (::close(fd) != 0 || !synced) {
    const int saved = synced ? errno : syncError;
    ::unlink(temp.c_str());
    errno = saved;
    Fail("cannot write " + path);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    Fail("cannot replace " + path);
  }
}

}  // namespace tarnix

// A stand-in for the installed password module. The change call answers with the window it was given, and -2
// when the saver's name is not the one the call contract fixes. When TARNIX_TEST_LOCK_FILE names
// the single-copy lock, it also prints whether the lock is held while the saver runs. When
// TARNIX_TEST_PASSWORD_FIFO names a FIFO, the dialog writes "asked" into it and stays open until
// the process is ended.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int32_t PwdChangePasswordA(const char* name, uint32_t window, uint32_t, uint32_t) {
  if (const char* lock = std::getenv("TARNIX_TEST_LOCK_FILE")) {
    // A lock on a fresh descriptor fails while any other, this process's own included, holds it.
    const int fd = open(lock, O_RDONLY | O_CLOEXEC);
    const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) close(fd);
    std::printf("lock %s\n", held ? "held" : "free");
    std::fflush(stdout);
  }
  if (const char* fifo = std::getenv("TARNIX_TEST_PASSWORD_FIFO")) {
    const int fd = open(fifo, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      [[maybe_unused]] ssize_t n = write(fd, "asked\n", 6);
      close(fd);
    }
    for (;;) pause();
  }
  return std::strcmp(name, "SCRSAVE") == 0 ? static_cast<int32_t>(window) : -2;
}

// Accepts the password unless TARNIX_TEST_PASSWORD_REFUSED is set; counts its calls in
// TARNIX_TEST_PASSWORD_CALLS.
extern "C" int32_t VerifyScreenSavePwd(uint32_t window) {
  const char* calls = std::getenv("TARNIX_TEST_PASSWORD_CALLS");
  const int count = calls ? std::atoi(calls) : 0;
  setenv("TARNIX_TEST_PASSWORD_CALLS", std::to_string(count + 1).c_str(), 1);
  return std::getenv("TARNIX_TEST_PASSWORD_REFUSED") ? 0 : 1;
}

#include "toolkit/base/ProcessGuard.h"

#include "tests/base/ScratchFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::ScratchFolder;

TEST(ProcessGuard, SecondHolderIsTurnedAwayUntilTheFirstEnds) {
  ScratchFolder dir;
  {
    ProcessGuard first;
    ASSERT_EQ(first.Acquire(dir.Folder()), ProcessGuard::Result::Acquired);
    EXPECT_TRUE(first.Held());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "lock" / "qalendorscreensaverimage"));

    ProcessGuard second;
    EXPECT_EQ(second.Acquire(dir.Folder()), ProcessGuard::Result::AlreadyRunning);
    EXPECT_FALSE(second.Held());

    // Another process sees the lock too.
    const pid_t child = ::fork();
    if (child == 0) {
      ProcessGuard other;
      ::_exit(other.Acquire(dir.Folder()) == ProcessGuard::Result::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ProcessGuard later;
  EXPECT_EQ(later.Acquire(dir.Folder()), ProcessGuard::Result::Acquired);
}

TEST(ProcessGuard, EmptyingTheWorkingFolderKeepsTheLock) {
  ScratchFolder dir;
  ProcessGuard first;
  ASSERT_EQ(first.Acquire(dir.Folder()), ProcessGuard::Result::Acquired);
  // Shut-down deletes the files directly inside the working folder; the lock lives one level deeper.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.is_regular_file()) std::filesystem::remove(entry.path());
  ProcessGuard second;
  EXPECT_EQ(second.Acquire(dir.Folder()), ProcessGuard::Result::AlreadyRunning);
}

TEST(ProcessGuard, UnusableFolderFails) {
  ScratchFolder dir;
  ProcessGuard guard;
  EXPECT_EQ(guard.Acquire(dir.Folder() + "missing/"), ProcessGuard::Result::Failed);
}

}  // namespace
}  // namespace tarnix

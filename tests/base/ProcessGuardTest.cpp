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

// A working folder that is missing, or that became unsafe after the first copy took the lock,
// holds no lock file of the later copy; the guard still turns the second copy away.
TEST(ProcessGuard, UnusableFolderStillGuards) {
  ScratchFolder dir;
  for (const std::string& folder : {dir.Folder() + "missing/parent/", dir.Folder()}) {
    SCOPED_TRACE(folder);
    ProcessGuard first;
    ASSERT_EQ(first.Acquire(folder), ProcessGuard::Result::Acquired);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);  // others may write
    ProcessGuard second;
    EXPECT_EQ(second.Acquire(folder), ProcessGuard::Result::AlreadyRunning);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

}  // namespace
}  // namespace tarnix

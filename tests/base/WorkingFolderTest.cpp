/*
 * Checks how the private working folder's path is chosen from the environment, and which folders
 * EnsurePrivateFolder creates, accepts or refuses. The path tests set the variables and compare
 * strings; the folder tests build real entries in a scratch folder and look only at the returned
 * bool and the mode bits.
 */
#include "toolkit/base/WorkingFolder.h"

#include "tests/base/ScratchFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::EnvScope;
using testing::ScratchFolder;

TEST(WorkingFolder, PathFollowsTheRuntimeFolderElseTheTemporaryFolder) {
  ScratchFolder dir;
  {
    EnvScope runtime("XDG_RUNTIME_DIR", dir.Path().string());
    EXPECT_EQ(PrivateWorkingFolderPath(), dir.Folder() + "Tarnix/");
  }
  // An empty variable counts as unset, so the choice falls through to TMPDIR and then to /tmp.
  // There the name carries the user id, which keeps two users of one temporary folder apart.
  EnvScope runtime("XDG_RUNTIME_DIR", "");
  {
    EnvScope tmp("TMPDIR", dir.Folder());
    EXPECT_EQ(PrivateWorkingFolderPath(), dir.Folder() + "Tarnix-" + std::to_string(::getuid()) + "/");
    EXPECT_EQ(SystemTempFolder(), dir.Folder());
  }
  EnvScope tmp("TMPDIR", "");
  EXPECT_EQ(PrivateWorkingFolderPath(), "/tmp/Tarnix-" + std::to_string(::getuid()) + "/");
}

TEST(WorkingFolder, CreatesAPrivateFolderAndAcceptsItAgain) {
  ScratchFolder dir;
  const std::string folder = dir.Folder() + "Tarnix/";
  ASSERT_TRUE(EnsurePrivateFolder(folder));
  struct stat st{};
  // No trailing slash here: with one, lstat would follow a symlink instead of describing the entry
  // itself.
  ASSERT_EQ(::lstat((dir.Folder() + "Tarnix").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(EnsurePrivateFolder(folder));
}

TEST(WorkingFolder, RefusesSymlinksFilesAndFoldersOthersMayWrite) {
  ScratchFolder dir;
  const std::string target = dir.Folder() + "elsewhere";
  // The target would pass by itself, so the refusal below is due to the link alone.
  ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(target.c_str(), (dir.Folder() + "link").c_str()), 0);
  EXPECT_FALSE(EnsurePrivateFolder(dir.Folder() + "link/"));

  testing::WriteBytes(dir.Path() / "file", "x");
  EXPECT_FALSE(EnsurePrivateFolder(dir.Folder() + "file/"));

  const std::string open = dir.Folder() + "open";
  ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
  // mkdir's mode is cut by the umask (0777 becomes 0755 under 022), so chmod sets the exact bits.
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  EXPECT_FALSE(EnsurePrivateFolder(open + "/"));
  ASSERT_EQ(::chmod(open.c_str(), 0720), 0);
  EXPECT_FALSE(EnsurePrivateFolder(open + "/"));
  ASSERT_EQ(::chmod(open.c_str(), 0755), 0);  // readable by others is fine, writable is not
  EXPECT_TRUE(EnsurePrivateFolder(open + "/"));

  // Only the last component may be created; a missing parent makes the call fail.
  EXPECT_FALSE(EnsurePrivateFolder(dir.Folder() + "missing/parent/"));
  EXPECT_FALSE(EnsurePrivateFolder(""));
}

}  // namespace
}  // namespace tarnix

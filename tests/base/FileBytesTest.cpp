/*
 * Checks whole-file reading and atomic replacing against a scratch folder, including what is left
 * on disk after success and failure.
 */
#include "toolkit/base/FileBytes.h"

#include "tests/base/ScratchFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::ScratchFolder;

TEST(FileBytes, AtomicWriteReplacesKeepsModeAndLeavesNoTemporaryFile) {
  ScratchFolder dir;
  const std::string path = dir.Folder() + "a.ini";
  // The explicit length keeps the NUL inside the string, so the round trip covers binary data.
  const std::string bytes("x\0y\xff", 4);
  WriteFileAtomically(path, bytes);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteFileAtomically(path, "new");
  EXPECT_EQ(ReadFileBytes(path), "new");
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Exactly one directory entry means that no temporary file stayed beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileBytes, FailuresLeaveTheOldState) {
  ScratchFolder dir;
  EXPECT_FALSE(ReadFileBytes(dir.Folder() + "missing"));
  EXPECT_THROW(WriteFileAtomically(dir.Folder() + "missing/a", "x"), std::system_error);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
}

}  // namespace
}  // namespace tarnix

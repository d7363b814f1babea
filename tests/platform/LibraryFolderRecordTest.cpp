// The library folder that a copy of the runtime records: this test program carries the same place
// for it as the runtime, so its own file stands in for a runtime image.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SystemFolders.h"
#include "tests/base/ScratchFolder.h"
#include "toolkit/base/FileBytes.h"

namespace tarnix {
namespace {

std::string OwnImage() { return ReadFileBytes("/proc/self/exe").value(); }

TEST(LibraryFolderRecord, ACopyRecordsAFolderAndKeepsItsSize) {
  std::string image = OwnImage();
  const size_t size = image.size();
  EXPECT_EQ(RecordedLibraryFolder(image), "");
  ASSERT_TRUE(RecordLibraryFolder(image, "/opt/saver/lib/tarnix/"));
  EXPECT_EQ(image.size(), size);
  EXPECT_EQ(RecordedLibraryFolder(image), "/opt/saver/lib/tarnix/");
  // A shorter folder recorded over a longer one leaves nothing of the longer one.
  ASSERT_TRUE(RecordLibraryFolder(image, "/l/"));
  EXPECT_EQ(RecordedLibraryFolder(image), "/l/");
  EXPECT_FALSE(RecordLibraryFolder(image, "/" + std::string(5000, 'x') + "/"));
  EXPECT_EQ(RecordedLibraryFolder(image), "/l/");
}

TEST(LibraryFolderRecord, OtherFilesRecordNothing) {
  std::string other = "#!/bin/sh\necho not a runtime\n";
  EXPECT_FALSE(RecordLibraryFolder(other, "/usr/lib/tarnix/"));
  EXPECT_EQ(other, "#!/bin/sh\necho not a runtime\n");
  EXPECT_EQ(RecordedLibraryFolder(other), "");
}

TEST(LibraryFolderRecord, TheRuntimesOwnFolderWinsOverTheRecordedOne) {
  testing::ScratchFolder dir;
  std::filesystem::create_directories(dir.Folder() + "bin");
  std::string image = OwnImage();
  ASSERT_TRUE(RecordLibraryFolder(image, "/recorded/lib/tarnix/"));
  // Without a library folder beside it, a runtime hands on what it records.
  EXPECT_EQ(LibraryFolderOf(dir.Folder() + "bin/tarnix", image), "/recorded/lib/tarnix/");
  std::filesystem::create_directories(dir.Folder() + "lib/tarnix");
  const std::string own = std::filesystem::canonical(dir.Folder() + "lib/tarnix").string() + "/";
  EXPECT_EQ(LibraryFolderOf(dir.Folder() + "bin/tarnix", image), own);
  EXPECT_EQ(LibraryFolderOf(dir.Folder() + "bin/../bin/tarnix", image), own);  // no ".." recorded
}

}  // namespace
}  // namespace tarnix

/*
 * Checks the file helpers against real files in a scratch folder, and the functions that name the
 * program, temporary and library folders. Folder results end with "/", so callers can append a
 * file name directly. A missing folder gives an empty listing, but writing into one raises an
 * error.
 */
#include "platform/FileRoutines.h"
#include "platform/SystemFolders.h"

#include "tests/base/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnix {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// The order of a folder listing depends on the file system, so lists are sorted before they are
// compared.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(FileRoutines, ListFilesSkipsFoldersAndCanCutExtensions) {
  ScratchFolder dir;
  WriteBytes(dir.Path() / "b.jpg", "b");
  WriteBytes(dir.Path() / "a.txt", "a");
  WriteBytes(dir.Path() / "noext", "n");
  WriteBytes(dir.Path() / "x.tar.gz", "x");
  std::filesystem::create_directory(dir.Path() / "c");
  // The old entry shows that ListFiles replaces the list instead of adding to it.
  std::vector<std::string> list{"stale"};
  ListFiles(dir.Path().string(), "*.*", list, true);  // no trailing "/" given
  // "*.*" also matches a name without a dot, and the folder c is left out.
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"a.txt", "b.jpg", "noext", "x.tar.gz"}));
  ListFiles(dir.Folder(), "*.*", list, false);
  // Just the last extension is cut, so x.tar.gz becomes x.tar.
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"a", "b", "noext", "x.tar"}));
  ListFiles(dir.Folder(), "*.jpg", list, true);
  EXPECT_EQ(list, (std::vector<std::string>{"b.jpg"}));
  ListFiles(dir.Folder() + "missing/", "*.*", list, true);
  EXPECT_TRUE(list.empty());
}

TEST(FileRoutines, WriteTextToFile) {
  ScratchFolder dir;
  const std::string path = dir.Folder() + "f";
  // The explicit length 3 keeps the zero byte; a plain literal would end at "a".
  WriteTextToFile(std::string("a\0b", 3), path);
  EXPECT_EQ(ReadBytes(path), std::string("a\0b", 3));
  WriteTextToFile("", path);  // an empty text leaves the file untouched
  EXPECT_EQ(ReadBytes(path), std::string("a\0b", 3));
  // The shorter text must replace all three old bytes, not just the first.
  WriteTextToFile("z", path);
  EXPECT_EQ(ReadBytes(path), "z");
  WriteTextToFile("", dir.Folder() + "never");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "never"));
  EXPECT_THROW(WriteTextToFile("x", dir.Folder() + "missing/f"), std::system_error);
}

TEST(FileRoutines, ExistenceAndDisplayName) {
  ScratchFolder dir;
  WriteBytes(dir.Path() / "MYSAVE~1.SCR", "x");
  EXPECT_TRUE(FileExists(dir.Folder() + "MYSAVE~1.SCR"));
  EXPECT_FALSE(FileExists(dir.Folder()));
  EXPECT_TRUE(DirectoryExists(dir.Folder()));
  EXPECT_FALSE(DirectoryExists(dir.Folder() + "MYSAVE~1.SCR"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_EQ(ShellDisplayName(dir.Folder() + "MYSAVE~1.SCR"), "MYSAVE~1.SCR");
  // For a file that does not exist, the whole path comes back instead of its name.
  EXPECT_EQ(ShellDisplayName(dir.Folder() + "gone.scr"), dir.Folder() + "gone.scr");
}

TEST(SystemFolders, FoldersEndWithASlash) {
  std::vector<std::string> folders = LibrarySearchFolders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), GetExeFolder() + "../lib/tarnix/") << "this program records no installation folder";
  folders.push_back(GetExeFolder());
  folders.push_back(GetTempFolder());
  for (const std::string& folder : folders) {
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/') << folder;
  }
  EXPECT_TRUE(DirectoryExists(GetExeFolder()));
  // GetTempFolder was already called above, so this also shows that it looks at TMPDIR on each
  // call and adds the missing slash.
  testing::EnvScope tmp("TMPDIR", "/var/tmp");
  EXPECT_EQ(GetTempFolder(), "/var/tmp/");
}

}  // namespace
}  // namespace tarnix

// Unpacking never goes past what an archive declares, what a settings file can reasonably be, or
// what the working folder's file system can spare; a refused entry leaves no file behind.
#include "package/PackageReader.h"

#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "tests/package/PackageFixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::MakeZip;
using testing::SaverBytes;

// Rewrites the uncompressed size of a one-entry archive in both of its headers.
std::string WithDeclaredSize(std::string zip, uint32_t size) {
  const auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) zip[at + size_t(i)] = char(size >> (8 * i) & 0xFF);
  };
  put(zip.find("PK\x03\x04") + 22);
  put(zip.find("PK\x01\x02") + 24);
  return zip;
}

class BoundedUnpack : public testing::PackageTest {
 protected:
  // A program image with one zipped block a.jpg, indexed in the settings.
  void BuildWithBlock(const std::string& block) {
    SaverBytes saver(2000);
    const auto at = saver.AddBlock(block);
    saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", "[zippos]\na.jpg_1=" + std::to_string(at.first) +
                                                                  "\na.jpg_2=" + std::to_string(at.second) + "\n"}}));
    WriteProgram(saver);
    OpenPackage();
    SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  }
};

// A settings archive of a few kilobytes that would unpack to many megabytes is refused at once,
// while a large but plausible settings file still unpacks.
TEST_F(BoundedUnpack, SettingsFileHasABound) {
  SaverBytes bomb(2000);
  bomb.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", std::string(9 << 20, '\n')}}));
  WriteProgram(bomb);
  EXPECT_THROW(OpenPackage(), TPackageError);
  EXPECT_FALSE(FileExists(Work("Setting.ini")));

  SaverBytes large(2000);
  large.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", "[Set]\n" + std::string(4 << 20, ';')}}));
  WriteProgram(large);
  OpenPackage();
  EXPECT_EQ(std::filesystem::file_size(Work("Setting.ini")), (4u << 20) + 6);
}

// An entry whose data runs on past its declared size is damaged: it stops there and leaves nothing.
TEST_F(BoundedUnpack, EntryLongerThanDeclaredIsDamaged) {
  BuildWithBlock(WithDeclaredSize(MakeZip({{"a.jpg", std::string(1 << 20, 'a')}}), 1000));
  EXPECT_THROW(ExtractEmbeddedFile("a.jpg", Work("a.jpg"), ""), TPackageError);
  EXPECT_FALSE(FileExists(Work("a.jpg")));
  std::string path = "a.jpg";
  EXPECT_FALSE(ExtractListedFile(path, "a.jpg"));
}

// On a small file system (a tmpfs of 72 MiB mounted over the working folder in a mount namespace
// of a child process), an entry that would leave less than the safe margin free is refused before
// anything is written; a small one still unpacks.
TEST_F(BoundedUnpack, ExtractionKeepsAMarginOfFreeSpace) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", Work().c_str(), "tmpfs", 0, "size=72m,mode=0700") != 0)
      ::_exit(2);
    BuildWithBlock(MakeZip({{"a.jpg", std::string(12 << 20, 'a')}}));
    int result = 0;
    try {
      ExtractEmbeddedFile("a.jpg", Work("a.jpg"), "");
      result = 3;
    } catch (const TPackageError&) {
    }
    if (FileExists(Work("a.jpg"))) result = 4;
    BuildWithBlock(MakeZip({{"a.jpg", std::string(1 << 20, 'a')}}));
    ExtractEmbeddedFile("a.jpg", Work("a.jpg"), "");
    if (!FileExists(Work("a.jpg"))) result = 5;
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace for a small file system here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tarnix

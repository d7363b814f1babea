#include "platform/TrustedLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/base/ScratchFolder.h"

namespace tarnix {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::WriteBytes;

// Libraries planted under a scratch folder (mode 0700, below the sticky /tmp). Tests cannot give a
// file to another owner, so "someone else may write here" is made with mode bits.
class TrustedLibraryTest : public ::testing::Test {
 protected:
  // Creates the folders of `relative` with `mode` for the last one, 0755 for those above it.
  std::string Folder(const std::string& relative, mode_t mode = 0755) {
    const fs::path path = scratch.Path() / relative;
    fs::create_directories(path);
    for (fs::path p = path; p != scratch.Path(); p = p.parent_path()) ::chmod(p.c_str(), p == path ? mode : 0755);
    return path.string() + "/";
  }
  std::string Library(const std::string& folder, mode_t mode = 0644) {
    const std::string file = folder + "libx.so";
    WriteBytes(file, "ELF");
    ::chmod(file.c_str(), mode);
    return file;
  }
  ScratchFolder scratch;
};

TEST_F(TrustedLibraryTest, OnlyFilesNoOneElseMayChangeAreTrusted) {
  const std::string root = fs::canonical(scratch.Path()).string() + "/";
  const std::string sticky = Folder("sticky", 01777);
  const std::pair<std::string, std::string> cases[] = {  // the file, and why it is refused
      {Library(Folder("good")), ""},
      {Library(Folder("group", 0775)), root + "group is writable by its group"},
      {Library(Folder("others", 0757)), root + "others is writable by others"},
      {Library(Folder("file"), 0666), root + "file/libx.so is writable by others"},
      {Library(Folder("open/lib")), root + "open is writable by others"},  // a folder further up
      {Library(sticky), root + "sticky is writable by others"},  // its own folder may not be sticky
      // A sticky folder further up is passed through when root owns it, as /tmp is.
      {Library(Folder("sticky/lib")), ::geteuid() == 0 ? "" : root + "sticky is writable by others"},
      {scratch.Folder() + "missing.so", scratch.Folder() + "missing.so cannot be resolved: No such file or directory"},
  };
  ::chmod((scratch.Path() / "open").c_str(), 0777);
  ::chmod(sticky.c_str(), 01777);
  for (const auto& [file, problem] : cases) EXPECT_EQ(LibraryTrustProblem(file), problem) << file;
}

TEST_F(TrustedLibraryTest, LinksAreJudgedByTheirTargetAndByTheFolderHoldingThem) {
  const std::string good = Library(Folder("good"));
  const std::string bad = Library(Folder("bad", 0777));
  fs::create_symlink(bad, Folder("links") + "to-bad.so");
  fs::create_symlink(good, Folder("open-links", 0777) + "to-good.so");
  fs::create_symlink(good, Folder("links") + "to-good.so");
  EXPECT_NE(LibraryTrustProblem(scratch.Folder() + "links/to-bad.so"), "");
  EXPECT_NE(LibraryTrustProblem(scratch.Folder() + "open-links/to-good.so"), "");
  EXPECT_EQ(LibraryTrustProblem(scratch.Folder() + "links/to-good.so"), "");
  EXPECT_EQ(TrustedLibraryFile(scratch.Folder() + "links/to-good.so"), fs::canonical(good).string())
      << "the real file is what gets loaded";
}

TEST_F(TrustedLibraryTest, TheFirstTrustedFolderHoldingTheFileWinsAndRefusalsAreNamedOnce) {
  const std::string planted = Folder("planted", 0777);
  Library(planted);
  const std::string empty = Folder("empty");
  const std::string good = Folder("good");
  Library(good);
  const std::vector<std::string> folders = {scratch.Folder() + "missing/", planted, empty,
                                            good.substr(0, good.size() - 1)};  // with or without "/"
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(FindTrustedLibrary("libx.so", folders), fs::canonical(good + "libx.so").string());
  EXPECT_EQ(FindTrustedLibrary("libx.so", folders), fs::canonical(good + "libx.so").string());
  EXPECT_EQ(FindTrustedLibrary("liby.so", folders), "");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tarnix: libraries in " + planted + " are not loaded: " + planted.substr(0, planted.size() - 1) +
                      " is writable by others (a library, its folder and every folder above it must belong to root "
                      "or to you and be writable by no one else)\n");
}

}  // namespace
}  // namespace tarnix

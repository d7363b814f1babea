/*
 * Runs the picture library against real folders and checks the list it ends up with, what it
 * reports to a person, and the cache it leaves for the next start. Each call of Scan stands for
 * one start of the program: it builds a library, waits for its worker, and returns the list while
 * the library is destroyed. Calling it twice in one test therefore shows what the cache carries
 * over, since the cache folder lives as long as the fixture.
 */
#include "library/PictureLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/ListCache.h"
#include "tests/base/ScratchFolder.h"

namespace tarnix {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::WriteBytes;

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  WriteBytes(file, "x");
}

class PictureLibraryTest : public ::testing::Test {
 protected:
  // The trailing "/" matters: the same string names the library item, finds its cache file and
  // begins the expected reports.
  std::string Root(const std::string& name) const { return dir_.Folder() + name + "/"; }
  std::string Cache() const { return dir_.Folder() + "cache/tarnix/"; }

  // The library's whole list once its worker is done, and what it told a person meanwhile.
  std::vector<std::string> Scan(std::vector<LibraryItem> items, bool cache = true) {
    // Reports are counted for each start, so those of an earlier Scan must go first.
    reports_.clear();
    PictureLibrary library(std::move(items), {cache ? Cache() : "", [this](const std::string& line) {
                                                reports_.push_back(line);
                                              }});
    // The list grows while the worker runs; Count and At give the whole of it only after this
    // wait.
    library.WaitUntilScanned();
    EXPECT_FALSE(library.Scanning());
    std::vector<std::string> paths;
    for (size_t i = 0; i < library.Count(); ++i) {
      const PictureLibrary::Picture picture = library.At(i);
      // A single picture keeps its path as given, since it need not lie in the scratch folder, and
      // gets a mark that tells it from one found in a folder.
      paths.push_back(picture.listEntry ? "entry " + picture.path : picture.path.substr(dir_.Folder().size()));
    }
    return paths;
  }

  ScratchFolder dir_;
  std::vector<std::string> reports_;
};

TEST_F(PictureLibraryTest, OpensFoldersInListOrderBesideSinglePictures) {
  Touch(dir_.Path() / "b/2.jpg");
  Touch(dir_.Path() / "b/10.jpg");
  Touch(dir_.Path() / "a/sub/x.png");
  const std::vector<std::string> expected = {"entry one.jpg", "b/2.jpg", "b/10.jpg", "entry two.jpg", "a/sub/x.png"};
  // The second field says whether an item is a folder. Items keep their given order, so b comes
  // before a, while inside b the natural order puts 2 before 10.
  EXPECT_EQ(Scan({{"one.jpg"}, {Root("b"), true}, {"two.jpg"}, {Root("a"), true}}, false), expected);
  EXPECT_TRUE(reports_.empty());
  EXPECT_FALSE(fs::exists(Cache()));  // a rendered show keeps nothing
}

TEST_F(PictureLibraryTest, ANextStartReadsTheCacheAndAddsWhatIsNew) {
  Touch(dir_.Path() / "p/1.jpg");
  Touch(dir_.Path() / "p/3.jpg");
  EXPECT_EQ(Scan({{Root("p"), true}}), (std::vector<std::string>{"p/1.jpg", "p/3.jpg"}));
  ASSERT_TRUE(fs::exists(ListCacheFile(Cache(), Root("p"))));

  // Known pictures come from the cache in its order, a picture new since then follows them, one
  // removed stays listed until the next start (loading it fails and the show moves on).
  Touch(dir_.Path() / "p/2.jpg");
  fs::remove(dir_.Path() / "p/3.jpg");
  // 2.jpg comes last although it sorts between the others: this start shows the cached order and
  // appends what its walk finds new.
  EXPECT_EQ(Scan({{Root("p"), true}}), (std::vector<std::string>{"p/1.jpg", "p/3.jpg", "p/2.jpg"}));
  // This start reads what the one before it wrote, so the removed picture is gone.
  EXPECT_EQ(Scan({{Root("p"), true}}), (std::vector<std::string>{"p/1.jpg", "p/2.jpg"}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(PictureLibraryTest, ADamagedCacheIsSaidAndTheFolderReadAgain) {
  Touch(dir_.Path() / "p/1.jpg");
  Scan({{Root("p"), true}});
  const std::string file = ListCacheFile(Cache(), Root("p"));
  const std::string whole = testing::ReadBytes(file);
  // The three kinds of damage are a lost last byte, a file that is no list at all, and a list with
  // a proper first line that names another folder.
  for (const std::string& damaged : {whole.substr(0, whole.size() - 1), std::string("garbage"),
                                     std::string("tarnix picture list 1\n/elsewhere/\n1.jpg")}) {
    WriteBytes(file, damaged);
    EXPECT_EQ(Scan({{Root("p"), true}}), std::vector<std::string>{"p/1.jpg"});
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("damaged"), std::string::npos) << reports_[0];
    // The cache is also written anew, byte for byte as before, so each round of the loop starts
    // from a whole file's worth of list and the damage is reported just once.
    EXPECT_EQ(testing::ReadBytes(file), whole);
  }
}

TEST_F(PictureLibraryTest, MissingAndEmptyFoldersAreNamedOnceAndTheRestIsShown) {
  Touch(dir_.Path() / "ok/a.jpg");
  Touch(dir_.Path() / "empty/notes.txt");
  const std::vector<std::string> paths =
      Scan({{Root("missing"), true}, {Root("ok"), true}, {Root("missing"), true}, {Root("empty"), true}});
  EXPECT_EQ(paths, std::vector<std::string>{"ok/a.jpg"});
  // Three of the four items give no pictures, but the missing folder is listed twice and named
  // once, which leaves two reports.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0], Root("missing") + ": no such folder; the show goes on without it");
  // rfind from position 0 tests only how the line begins; the rest of its wording is left open.
  EXPECT_EQ(reports_[1].rfind(Root("empty") + ": no pictures", 0), 0u) << reports_[1];
}

TEST_F(PictureLibraryTest, AnEmptyLibrarySaysSo) {
  fs::create_directories(dir_.Path() / "empty");
  EXPECT_TRUE(Scan({{Root("empty"), true}}).empty());
  // The first report names the empty folder, the second speaks for the library as a whole.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[1].find("no pictures to show"), std::string::npos) << reports_[1];
}

TEST_F(PictureLibraryTest, ACacheThatCannotBeMadeIsSaidAndTheShowGoesOn) {
  Touch(dir_.Path() / "p/a.jpg");
  Touch(dir_.Path() / "cache");  // a file where the cache folder's parent belongs
  EXPECT_EQ(Scan({{Root("p"), true}}), std::vector<std::string>{"p/a.jpg"});
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("cannot make the cache folder"), std::string::npos) << reports_[0];
}

// Nothing is asserted here: the test passes if the destructor returns without a hang or crash
// while 400 files may still be unread.
TEST_F(PictureLibraryTest, StopsItsWorkerWhenDestroyedMidScan) {
  for (int folder = 0; folder < 20; ++folder)
    for (int i = 0; i < 20; ++i) Touch(dir_.Path() / "big" / std::to_string(folder) / (std::to_string(i) + ".jpg"));
  PictureLibrary library({{Root("big"), true}}, {Cache(), nullptr});
  // Destroyed at once: the worker sees the stop and the destructor returns; a cache written by a
  // stopped walk would miss pictures, so none is.
}

}  // namespace
}  // namespace tarnix

// The runner over a picture list with folder entries: the library opened on its worker, the
// orders over it, the shuffle bag's pass kept between runs, and folders that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "show/RunTarnixscreen.h"
#include "tests/gfx/PixelAccess.h"
#include "tests/show/ShowFixture.h"

namespace tarnix::testing {
namespace {

namespace fs = std::filesystem;

class RunnerLibraryTest : public ShowTest {
 protected:
  RunnerLibraryTest() : cache_("XDG_CACHE_HOME", dir_.Folder() + "cache") {}

  // `count` pictures named 1.png.. in the folder `name` below the scratch folder; its entry.
  std::string PictureFolder(const std::string& name, int count, int first = 1) {
    fs::create_directories(dir_.Path() / name);
    for (int i = first; i < first + count; ++i)
      SavePng(Bitmap(8, 8, TColor(i * 997)), (dir_.Path() / name / (std::to_string(i) + ".png")).string());
    return dir_.Folder() + name + "/";
  }
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (const Shown& s : shown_) names.push_back(s.File.substr(dir_.Folder().size()));
    return names;
  }
  // Starts the show and lets the library finish reading before the clock moves: the driven clock
  // would otherwise race through its polls while the worker reads.
  void StartShowScanned() {
    StartShow();
    form_->Runner->Library().WaitUntilScanned();
  }
  void StopShow() {
    form_.reset();
    shown_.clear();
  }

  EnvScope cache_;
};

const std::string kQuick = "[Set]\nuseeffects=\nImageInterval=1\n";

TEST_F(RunnerLibraryTest, InOrderShowsFoldersInListOrderAndNaturalOrderWithTheirOwnSections) {
  RenderedShow = true;  // the whole library is read before the first picture
  Settings(kQuick + "ImageSequence=0\n[Caption]\nPosition=3\n[captions]\n10.png=Ten\n[intervals]\n2.png=5\n");
  const std::string folder = PictureFolder("lib/sub", 2, 9);  // 9.png, 10.png
  PictureFolder("lib", 2);                                     // 1.png, 2.png
  SaverSetting.PictureList = {PictureFile("single.png", 0x00FF00), folder.substr(0, folder.size() - 4)};
  StartShow();
  RunUntilShown(6);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"single.png", "lib/1.png", "lib/2.png", "lib/sub/9.png",
                                                    "lib/sub/10.png", "single.png"}));
  EXPECT_EQ(shown_[4].Caption, "Ten");
  EXPECT_EQ(shown_[1].Caption, "1");
  EXPECT_GE(shown_[3].At - shown_[2].At, 5000u);  // 2.png's own interval
  EXPECT_FALSE(fs::exists(dir_.Path() / "cache"));  // a rendered show keeps nothing
}

TEST_F(RunnerLibraryTest, IntelligentRandomShowsEveryPictureOnceBeforeAnyAgain) {
  RenderedShow = true;
  Settings(kQuick + "ImageSequence=2\n");
  SaverSetting.PictureList = {PictureFolder("lib", 200)};
  StartShow();
  RunUntilShown(260);
  ASSERT_EQ(shown_.size(), 260u);
  const std::vector<std::string> names = ShownNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 200).size(), 200u);
  EXPECT_NE(names[200], names[199]);  // the next pass does not open with the last picture
  EXPECT_EQ(std::set<std::string>(names.begin() + 200, names.end()).size(), 60u);
}

TEST_F(RunnerLibraryTest, TheNextStartGoesOnWithThePicturesNotYetShown) {
  Settings(kQuick + "ImageSequence=2\n");
  SaverSetting.PictureList = {PictureFolder("lib", 10)};
  StartShowScanned();
  RunUntilShown(6);
  std::vector<std::string> names = ShownNames();
  std::set<std::string> pass(names.begin(), names.end());
  ASSERT_EQ(pass.size(), 6u);
  StopShow();

  StartShowScanned();  // the list comes from the cache now
  RunUntilShown(4);
  for (const std::string& name : ShownNames()) EXPECT_TRUE(pass.insert(name).second) << name << " came again";
  EXPECT_EQ(pass.size(), 10u);
}

TEST_F(RunnerLibraryTest, MissingFoldersAreNamedOnceAndTheShowGoesOn) {
  Settings(kQuick + "ImageSequence=0\n");
  SaverSetting.PictureList = {dir_.Folder() + "gone/", PictureFolder("lib", 2), dir_.Folder() + "gone/"};
  ::testing::internal::CaptureStderr();
  StartShowScanned();
  RunUntilShown(4);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"lib/1.png", "lib/2.png", "lib/1.png", "lib/2.png"}));
  const std::string line = "tarnix: " + dir_.Folder() + "gone/: no such folder; the show goes on without it\n";
  EXPECT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line), said.rfind(line)) << said;
}

TEST_F(RunnerLibraryTest, AnEmptyLibraryShowsTheBackgroundAndSaysSo) {
  fs::create_directories(dir_.Path() / "empty");
  Settings(kQuick);
  SaverSetting.PictureList = {dir_.Folder() + "empty/"};
  ::testing::internal::CaptureStderr();
  StartShowScanned();
  RunFor(10000);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no pictures to show"), std::string::npos) << said;
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(form_->Runner->PictureTimer.Enabled());  // nothing more to wait for
  const Bitmap& screen = form_->Window().Surface();
  EXPECT_EQ(PixelAt(screen, screen.Width() / 2, screen.Height() / 2), TColor(0));
}

}  // namespace
}  // namespace tarnix::testing

// Saving through the maker: the same saver as tarnix-build writes from the same inputs, and a
// failed save that leaves the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/base/FileBytes.h"

namespace tarnix {
namespace {
namespace fs = std::filesystem;

class MakerSaveTest : public testing::MakerProjectFixture {};

TEST_F(MakerSaveTest, SameInputsGiveTheSameSaverAsTheBuilder) {
  Build({"-p", P("in/pics"), "-m", P("in/music"), "-r", P("in/readme.txt"), "-t", "Holiday",
         "--set", "Caption.FontSize=20", "--set", "useeffects=5,7,", "--set", "Author=Ann",
         "--caption", "b.jpg=Morning = sea", "--effects", "later/c.jpg=12,40", "--interval", "a10.jpg=9",
         "--link", P("in/pics/later"), P("out/built.scr")});

  project_.AddPictureFolder(P("in/pics"));
  project_.AddLinkedFolder(P("in/pics/later"));
  project_.AddMusic(P("in/music"));
  project_.LoadReadme(P("in/readme.txt"));
  project_.SetText(MakerText::Title, "Holiday");
  project_.SetText(MakerText::Author, "Ann");
  project_.SetOption("Caption.FontSize=20");
  project_.ChooseNoEffects();
  project_.ChooseEffect(7, true);
  project_.ChooseEffect(5, true);
  project_.SetCaption(2, "Morning = sea");
  project_.SetPictureEffects(4, "12, 40");
  project_.SetInterval(1, "9");
  std::vector<double> fractions;
  const MakerSaveResult result = project_.Save(P("out/made.scr"), [&](double done) { fractions.push_back(done); });

  // The broken picture is left out by both, with the reason.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].rfind("left out " + P("in/pics/broken.jpg") + ": ", 0), 0u) << result.warnings[0];
  EXPECT_NE(result.summary.find("wrote " + P("out/made.scr")), std::string::npos) << result.summary;
  EXPECT_FALSE(project_.Dirty());
  ASSERT_FALSE(fractions.empty());
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_EQ(fractions.back(), 1.0);

  const testing::SaverContents built = Contents(P("out/built.scr"));
  const testing::SaverContents made = Contents(P("out/made.scr"));
  EXPECT_EQ(made.settings, built.settings);
  EXPECT_EQ(made.files, built.files);
  EXPECT_EQ(made.files.size(), 7u);  // four pictures, two tracks, the read-me
  EXPECT_NE(made.settings.find("intervals"), std::string::npos);
}

// Pictures found unreadable are left out with a note; a project with nothing to show is refused.
TEST_F(MakerSaveTest, UnreadablePicturesAreLeftOut) {
  project_.AddPictureFile(P("in/pics/broken.jpg"));
  project_.SetCaption(0, "Never shown");
  project_.MarkUnreadable(P("in/pics/broken.jpg"), "not a picture");
  EXPECT_TRUE(project_.Pictures()[0].unreadable);
  try {
    project_.Save(P("out/none.scr"));
    ADD_FAILURE() << "saved without a picture";
  } catch (const TMakerError& error) {
    EXPECT_NE(std::string(error.what()).find("no picture to show"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(fs::exists(P("out/none.scr")));
  project_.AddPictureFile(P("in/pics/b.jpg"));
  const MakerSaveResult result = project_.Save(P("out/one.scr"));
  EXPECT_EQ(result.warnings, std::vector<std::string>{"left out " + P("in/pics/broken.jpg") + ": not a picture"});
  EXPECT_EQ(Contents(P("out/one.scr")).files.count("broken.jpg"), 0u);
}

// However the writing fails, the file that was there stays as it was and the error says why.
TEST_F(MakerSaveTest, AFailedSaveLeavesTheOldFile) {
  project_.AddPictureFile(P("in/pics/b.jpg"));
  Put("out/old.scr", "the old saver");
  fs::create_directory(P("out/folder.scr"));
  fs::create_directory(P("out/locked"));
  Put("out/locked/old.scr", "the old saver");
  fs::permissions(P("out/locked"), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

  struct Case {
    std::string output;
    bool fileSizeLimit;  // writes beyond a few kilobytes fail, as on a full disk
    const char* says;
  };
  std::vector<Case> cases = {{P("out/folder.scr"), false, "folder.scr"}, {P("out/old.scr"), true, "old.scr"}};
  // The superuser writes into any folder, so this one is tried only by others.
  if (geteuid() != 0) cases.push_back({P("out/locked/old.scr"), false, "locked"});
  for (const Case& c : cases) {
    const std::string before = ReadFileBytes(c.output).value_or("<folder>");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    if (c.fileSizeLimit) {
      rlimit small = saved;
      small.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    try {
      project_.Save(c.output);
      ADD_FAILURE() << "saved to " << c.output;
    } catch (const TMakerError& error) {
      const std::string said = error.what();
      EXPECT_NE(said.find("the saver was not written"), std::string::npos) << said;
      EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);
    EXPECT_EQ(ReadFileBytes(c.output).value_or("<folder>"), before) << c.output;
    EXPECT_TRUE(project_.Dirty());
  }
  fs::permissions(P("out/locked"), fs::perms::owner_all, fs::perm_options::replace);
  // Only what was there before: no temporary file is left behind.
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(P("out"))) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder.scr", "locked", "old.scr"}));
}

}  // namespace
}  // namespace tarnix

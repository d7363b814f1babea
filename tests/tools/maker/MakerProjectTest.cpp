// The maker's project: its lists, texts and options as a person changes them, and what it refuses.
#include <gtest/gtest.h>

#include "package/SaverSetting.h"
#include "tests/tools/maker/MakerFixture.h"
#include "tools/maker/MakerProject.h"

namespace tarnix {
namespace {

using testing::MakerFixture;

class MakerProjectTest : public MakerFixture {
 protected:
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const MakerPicture& picture : project_.Pictures()) paths.push_back(picture.path);
    return paths;
  }
  MakerProject project_;
};

// A folder adds its pictures in natural order, sub-folders last; entries then move and go as a
// drag and a removal in the list make them, and every change is told and makes the project dirty.
TEST_F(MakerProjectTest, PictureListFollowsAddsMovesAndRemovals) {
  std::vector<MakerChange> told;
  const int id = project_.Subscribe([&](MakerChange change) { told.push_back(change); });
  EXPECT_FALSE(project_.Dirty());
  EXPECT_EQ(project_.AddPictureFolder(P("in/pics")), std::vector<std::string>{});
  EXPECT_EQ(Paths(), (std::vector<std::string>{P("in/pics/a9.jpg"), P("in/pics/a10.jpg"), P("in/pics/b.jpg"),
                                               P("in/pics/broken.jpg"), P("in/pics/later/c.jpg")}));
  EXPECT_TRUE(project_.Dirty());
  project_.AddLinkedFolder(P("in/pics/later"));
  EXPECT_TRUE(project_.Pictures().back().linked);
  EXPECT_EQ(project_.Pictures().back().path, P("in/pics/later") + "/");
  project_.MovePicture(4, 0);
  project_.RemovePictures({3, 1, 3});
  EXPECT_EQ(Paths(), (std::vector<std::string>{P("in/pics/later/c.jpg"), P("in/pics/a10.jpg"),
                                               P("in/pics/broken.jpg"), P("in/pics/later") + "/"}));
  project_.Unsubscribe(id);
  project_.AddPictureFile(P("in/pics/b.jpg"));
  EXPECT_EQ(told, (std::vector<MakerChange>(4, MakerChange::Pictures)));
  // Paths are made plain, so the same file is known again; what is not in the list yet is added.
  EXPECT_EQ(project_.AddPictureFolder(P("in/pics/later/.."), false),
            (std::vector<std::string>{P("in/pics/a10.jpg") + " is in the list already",
                                      P("in/pics/b.jpg") + " is in the list already",
                                      P("in/pics/broken.jpg") + " is in the list already"}));
  EXPECT_EQ(Paths().back(), P("in/pics/a9.jpg"));
  EXPECT_EQ(project_.Pictures().size(), 6u);
}

TEST_F(MakerProjectTest, PerPictureValuesAreCheckedAndNormalised) {
  project_.AddPictureFile(P("in/pics/b.jpg"));
  project_.AddLinkedFolder(P("in/pics/later"));
  project_.SetCaption(0, "Morning = sea");
  project_.SetInterval(0, "9");
  project_.SetPictureEffects(0, "5, 12,40");
  const MakerPicture& picture = project_.Pictures()[0];
  EXPECT_EQ(picture.caption, "Morning = sea");
  EXPECT_EQ(picture.interval, "9");
  EXPECT_EQ(picture.effects, "5,12,40,");
  project_.SetInterval(0, "");
  EXPECT_EQ(picture.interval, "");

  struct Case {
    std::function<void()> change;
    const char* says;
  };
  const std::vector<Case> cases = {
      {[&] { project_.SetInterval(0, "0"); }, "not a whole number of seconds above 0"},
      {[&] { project_.SetInterval(0, "2.5"); }, "not a whole number of seconds above 0"},
      {[&] { project_.SetPictureEffects(0, "5,173"); }, "style number"},
      {[&] { project_.SetCaption(0, "two\nlines"); }, "one line"},
      {[&] { project_.SetCaption(1, "x"); }, "is a linked folder"},
      {[&] { project_.SetCaption(2, "x"); }, "no picture at position 3"},
      {[&] { project_.MovePicture(0, 2); }, "no picture at position 3"},
      {[&] { project_.RemovePictures({0, 5}); }, "no picture at position 6"},
      {[&] { project_.AddPictureFile(P("in/pics/b.jpg")); }, "in the list already"},
      {[&] { project_.AddPictureFile(P("in/pics")); }, "not a file"},
      {[&] { project_.AddPictureFolder(P("in/music")); }, "no pictures in"},
      {[&] { project_.AddPictureFolder(P("in/none")); }, "is not a folder"},
      {[&] { project_.AddLinkedFolder(P("in/pics/b.jpg")); }, "only a folder can be linked"},
      {[&] { project_.AddMusic(P("in/pics")); }, "no music files in"},
      {[&] { project_.AddMusic(P("in/none.mp3")); }, "missing input"},
      {[&] { project_.LoadReadme(P("in/pics")); }, "cannot read the read-me"},
  };
  for (const Case& c : cases) {
    try {
      c.change();
      ADD_FAILURE() << "taken despite: " << c.says;
    } catch (const TMakerError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(project_.Pictures().size(), 2u);
  EXPECT_EQ(picture.effects, "5,12,40,");
}

// Options go through the one settings table; what is not set reads as the builder will write it.
TEST_F(MakerProjectTest, OptionsAreCheckedByTheSettingsTable) {
  const SettingKey& interval = *FindSettingKey("Set", "ImageInterval");
  const SettingKey& sequence = *FindSettingKey("Set", "ImageSequence");
  const SettingKey& position = *FindSettingKey("Caption", "Position");
  EXPECT_EQ(project_.OptionValue(interval), "3");
  EXPECT_EQ(project_.OptionValue(sequence), "2");  // the builder's, not the runtime's
  EXPECT_EQ(project_.OptionValue(position), "0");
  project_.AddPictureFile(P("in/pics/b.jpg"));
  project_.SetCaption(0, "Hello");
  EXPECT_EQ(project_.OptionValue(position), "3");  // captions given are shown

  project_.SetOption("imageinterval=7");
  project_.SetOption(position, "4");
  EXPECT_EQ(project_.OptionValue(interval), "7");
  EXPECT_EQ(project_.OptionValue(position), "4");
  EXPECT_TRUE(project_.OptionGiven(interval));
  project_.ClearOption(interval);
  EXPECT_FALSE(project_.OptionGiven(interval));

  // A text not given is empty: the saver shows the runtime's default, and a daemon lists it by its file name.
  EXPECT_EQ(project_.Text(MakerText::Title), "");
  project_.SetText(MakerText::Title, "Holiday");
  project_.SetText(MakerText::Email, "ann@example.org");
  EXPECT_EQ(project_.Text(MakerText::Title), "Holiday");
  EXPECT_EQ(project_.OptionValue(*FindSettingKey("Set", "ScrEmail")), "ann@example.org");

  for (const char* wrong : {"FontSize=30", "ImageInterval=-1", "Nonsense=1", "ImageInterval=x"})
    EXPECT_THROW(project_.SetOption(wrong), TMakerError) << wrong;
  EXPECT_THROW(project_.SetText(MakerText::Author, "two\rlines"), TMakerError);
}

TEST_F(MakerProjectTest, EffectSetAllNoneDefaultAndSingleStyles) {
  EXPECT_EQ(project_.OptionValue(*FindSettingKey("Set", "useeffects")), DefaultUseEffects);
  project_.ChooseAllEffects();
  for (int style : {1, 117, 172}) EXPECT_TRUE(project_.EffectChosen(style)) << style;
  EXPECT_FALSE(project_.EffectChosen(0));
  project_.ChooseEffect(117, false);
  EXPECT_FALSE(project_.EffectChosen(117));
  EXPECT_TRUE(project_.EffectChosen(116));
  project_.ChooseNoEffects();
  EXPECT_EQ(project_.OptionValue(*FindSettingKey("Set", "useeffects")), "");
  project_.ChooseEffect(5, true);
  EXPECT_EQ(project_.OptionValue(*FindSettingKey("Set", "useeffects")), "5,");
  project_.ChooseDefaultEffects();
  EXPECT_FALSE(project_.OptionGiven(*FindSettingKey("Set", "useeffects")));
  EXPECT_THROW(project_.ChooseEffect(173, true), TMakerError);
  EXPECT_THROW(project_.ChooseEffect(0, true), TMakerError);
}

// Music keeps the order tracks are added and moved in; a folder adds its tracks by name.
TEST_F(MakerProjectTest, MusicTracksInOrder) {
  Put("in/other.mp3", "other tune");
  Put("in/pics/2 SECOND.mp3", "same name");
  project_.AddMusic(P("in/other.mp3"));
  EXPECT_EQ(project_.AddMusic(P("in/music")), std::vector<std::string>{});
  EXPECT_THROW(project_.AddMusic(P("in/pics/2 SECOND.mp3")), TMakerError);
  project_.MoveMusic(0, 2);
  project_.RemoveMusic(1);
  EXPECT_EQ(project_.Music(), (std::vector<std::string>{P("in/music/1 first.ogg"), P("in/other.mp3")}));
  EXPECT_THROW(project_.RemoveMusic(2), TMakerError);
}

}  // namespace
}  // namespace tarnix

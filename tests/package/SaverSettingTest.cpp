/*
 * Checks how a saver's settings file is found, read, defaulted and written back. The functions
 * under test share global run state: InitPaths derives the paths from ProgramFile, ReadSettings
 * then fills SaverSetting, and WriteSettings stores part of it again. That order matters, because
 * the file name and some defaults depend on what InitPaths worked out. A test that starts over
 * calls ResetRunState and sets ProgramFile again before the next InitPaths.
 */
#include "package/SaverSetting.h"

#include "package/RunState.h"
#include "tests/package/PackageFixture.h"
#include "toolkit/base/PreferenceStore.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Builds the expected set directly, with bit n standing for style n, so the parser is not checked
// against itself.
EffectSet Styles(std::initializer_list<int> styles) {
  EffectSet set;
  for (int s : styles) set.set(size_t(s));
  return set;
}

TEST(ParseEffectSet, TakesOnlyNumbersFollowedByACommaInRange) {
  // The 3 is dropped because no comma follows it; a list must end with a comma to keep its last
  // number.
  EXPECT_EQ(ParseEffectSet("1,2,3"), Styles({1, 2}));
  // A bad item is skipped without ending the parse: 200 is out of range and x is no number, yet
  // the 3 after them counts.
  EXPECT_EQ(ParseEffectSet("1,200,x,3,"), Styles({1, 3}));
  EXPECT_EQ(ParseEffectSet(""), Styles({}));
  // 175 is the highest style taken; 176 and -1 fall just outside the range.
  EXPECT_EQ(ParseEffectSet("0,175,176,-1,"), Styles({0, 175}));
  // Empty items add nothing, $10 is read as hexadecimal 16, and a blank before a number is
  // allowed.
  EXPECT_EQ(ParseEffectSet(",,5,$10, 7,"), Styles({5, 16, 7}));
  EXPECT_EQ(ParseEffectSet(DefaultUseEffects).count(), 105u);
}

class Settings : public testing::PackageTest {
 protected:
  // A saver without a package: its settings file is <program name>.002 beside it.
  void Load(const std::string& text) {
    // The text goes to disk before either call, so whichever of them opens the file finds it
    // there.
    WriteBytes(dir_.Folder() + "bin/saver.002", text);
    InitPaths();
    ReadSettings();
  }
};

TEST_F(Settings, MissingFileGivesEveryDefault) {
  InitPaths();
  EXPECT_EQ(SettingsFilePath, dir_.Folder() + "bin/saver.002");
  ReadSettings();
  TSaverSetting expected;
  expected.UseEffects = ParseEffectSet(DefaultUseEffects);
  // This default is no constant: it hangs on BuilderFolder, so it can be worked out only after
  // InitPaths has run.
  expected.Back_Image_Path = BuilderFolder + "background/";
  const TSaverSetting& s = SaverSetting;
  EXPECT_EQ(s.UseEffects, expected.UseEffects);
  EXPECT_EQ(s.Back_Image_Path, expected.Back_Image_Path);
  EXPECT_EQ(s.ImageInterval, 3);
  EXPECT_TRUE(s.PlayMusic && s.LoopMusic && s.MousePress && s.KeyboardPress && s.Back_Mode_UseColor);
  EXPECT_EQ(s.FontName, "MS Sans Serif");
  EXPECT_FALSE(s.CaptionOutline);
  EXPECT_EQ(s.FontColor, 16777215u);
  EXPECT_EQ(s.ScrName, "Screensaver Setting");
  EXPECT_EQ(s.Build_BannerImage, "tarnixbanner.jpg");
  EXPECT_EQ(s.ImageSequence, 1);
  EXPECT_EQ(s.X, 10);
  EXPECT_FALSE(NoExitCondition());
  EXPECT_EQ(TempImageFile, dir_.Folder() + "work/tempimagefile");
  EXPECT_EQ(MouseMoveCountdown, 20);
}

TEST_F(Settings, ValuesAreReadByTheKeyRules) {
  // The section and several keys are spelt in another case than usual, which must not keep them
  // from being found.
  Load("[set]\nimageinterval=abc\nImageSize=258\nBackgroundColor=0x0000FF00\nuseeffects=1,200,x,3,\n"
       "MouseMove=1\nMousePress=0\nKeyboardPress=0\nPlayMusic=\nScrName= My Saver \nMediaPlayerMp3=1\n"
       "[Caption]\nFontColor=$FF\nPosition=5\nForceHide=7\nCaptionOutline=1\n");
  const TSaverSetting& s = SaverSetting;
  EXPECT_TRUE(s.CaptionOutline);
  // A value that is no number gives the default 3, not 0.
  EXPECT_EQ(s.ImageInterval, 3);
  EXPECT_EQ(s.ImageSize, 2);  // low 8 bits
  EXPECT_EQ(s.BackgroundColor, 0xFF00u);
  EXPECT_EQ(s.UseEffects, Styles({1, 3}));
  // Red sits in the lowest byte, so $FF is pure red.
  EXPECT_EQ(GetRValue(s.FontColor), 255);
  EXPECT_EQ(s.FontColor, 0xFFu);
  EXPECT_EQ(s.Position, 5);
  // A switch counts as on for a number other than 1 too, here 7.
  EXPECT_TRUE(s.ForceHide);
  EXPECT_TRUE(s.PlayMusic);  // an empty value gives the default
  EXPECT_EQ(s.ScrName, " My Saver ");
  EXPECT_TRUE(MusicUseMediaPlayerForMp3);
  EXPECT_TRUE(s.MouseMove);
  // Mouse and key presses are off here, but MouseMove=1 still leaves one way out.
  EXPECT_FALSE(NoExitCondition());
}

TEST_F(Settings, PositionOutsideOneToFiveMeansNoCaption) {
  // 261 is 256 + 5, so its low byte alone would be a valid position; the expected 0 shows that the
  // range is checked on the whole number.
  for (const char* value : {"-1", "6", "0", "261", "x"}) {
    ResetRunState();
    ProgramFile = dir_.Folder() + "bin/saver.scr";
    Load(std::string("[Caption]\nPosition=") + value + "\n");
    EXPECT_EQ(SaverSetting.Position, 0) << value;
  }
}

TEST_F(Settings, NoExitConditionWhenEveryExitIsOff) {
  Load("[Set]\nMouseMove=0\nMousePress=0\nKeyboardPress=0\nOnlyEscKeyExit=0\n");
  EXPECT_TRUE(NoExitCondition());
  // The Esc key alone is enough of an exit, even with the three other switches off.
  SaverSetting.OnlyEscKeyExit = true;
  EXPECT_FALSE(NoExitCondition());
}

TEST_F(Settings, WritingAddsMissingKeysAndKeepsWhatItDoesNotWrite) {
  // The mix covers keys that are written back, keys that are not, sections the settings do not
  // use, a value containing "=", and a byte that is not valid UTF-8.
  const std::string file =
      "[Set]\r\nuseeffects=5,6,\r\nAuthor=Ann\r\nBuild_BannerURL=http://x/?a=b\r\nImageInterval=9\r\n"
      "[Pictures]\r\na.jpg=1\r\n[Odd]\r\nkeep=\xff\r\n";
  Load(file);
  SaverSetting.ImageInterval = 12;
  SaverSetting.Author = "changed";  // not a key the dialog writes back
  WriteSettings();
  const std::string written = ReadBytes(SettingsFilePath);
  IniDocument reread(SettingsFilePath);
  // The key is absent from the input, and the fallback "missing" could not be mistaken for the "0"
  // that writing adds.
  EXPECT_EQ(reread.ReadString("Set", "AllowReverseTransition", "missing"), "0");
  EXPECT_EQ(reread.ReadString("Set", "ImageInterval", ""), "12");
  EXPECT_EQ(reread.ReadString("Set", "useeffects", ""), "5,6,");
  EXPECT_EQ(reread.ReadString("Set", "Author", ""), "Ann");
  EXPECT_EQ(reread.ReadString("Set", "Build_BannerURL", ""), "http://x/?a=b");
  // This setting has a default in memory, but writing does not add it to the file.
  EXPECT_FALSE(reread.ValueExists("Set", "Build_BannerImage"));
  EXPECT_EQ(reread.ReadString("Pictures", "a.jpg", ""), "1");
  EXPECT_EQ(reread.ReadString("Odd", "keep", ""), "\xff");
  EXPECT_EQ(reread.ReadString("Caption", "FontName", ""), "MS Sans Serif");
  EXPECT_NE(written.find("\r\n"), std::string::npos);

  // Every field written back reads back the same.
  const TSaverSetting before = SaverSetting;
  // Clearing the state makes sure that the values compared below come from the file and not from
  // memory.
  ResetRunState();
  ProgramFile = dir_.Folder() + "bin/saver.scr";
  InitPaths();
  ReadSettings();
  EXPECT_EQ(SaverSetting.ImageInterval, 12);
  EXPECT_EQ(SaverSetting.FontName, before.FontName);
  EXPECT_EQ(SaverSetting.Back_Image_Path, before.Back_Image_Path);
  EXPECT_EQ(SaverSetting.WebMaxInterval, before.WebMaxInterval);
}

TEST_F(Settings, AFileThatCannotBeWrittenIsSilent) {
  Load("[Set]\nImageInterval=9\n");
  // A path below a plain file cannot be created by any user, so the write fails even where
  // permissions would not stop it.
  WriteBytes(dir_.Path() / "plain", "a file, not a folder");
  SettingsIni = std::make_unique<IniDocument>(dir_.Folder() + "plain/saver.002");
  SaverSetting.ImageInterval = 1;
  EXPECT_NO_THROW(WriteSettings());
  EXPECT_EQ(ReadBytes(dir_.Path() / "plain"), "a file, not a folder");
}

TEST_F(Settings, ShortNameAndPackageDecideTheSettingsFile) {
  // The short name is used as it stands; just its extension is exchanged for .002.
  ProgramFile = dir_.Folder() + "bin/MYSAVE~1.SCR";
  WriteBytes(ProgramFile, "x");
  InitPaths();
  EXPECT_EQ(SaverBaseName, "MYSAVE~1");
  EXPECT_EQ(SettingsFilePath, dir_.Folder() + "bin/MYSAVE~1.002");

  ResetRunState();
  ProgramFile = dir_.Folder() + "bin/saver.scr";
  PackagePresent = true;
  // With a package present, the path set beforehand is kept instead of being derived from
  // ProgramFile.
  SettingsFilePath = TempFolder + "Setting.ini";
  InitPaths();
  EXPECT_EQ(SettingsFilePath, TempFolder + "Setting.ini");  // the package's file stands
  EXPECT_EQ(SettingsIni->FileName(), TempFolder + "Setting.ini");
}

TEST_F(Settings, BuilderFolderComesFromThePreferencesElseTheInstallation) {
  InitPaths();
  EXPECT_EQ(BuilderFolder, dir_.Folder() + "bin/../share/tarnix/");

  // The empty name addresses the key's default value. The folder is stored without a final slash,
  // and InitPaths adds one.
  PreferenceKey::Open("\\Software\\Qalendor\\TarnixPro", true)->WriteString("", "/opt/pro");
  InitPaths();
  EXPECT_EQ(BuilderFolder, "/opt/pro/");

  auto own = PreferenceKey::Open("\\Software\\Qalendor\\saver", true);
  own->WriteString("", "/opt/own/");
  InitPaths();
  EXPECT_EQ(BuilderFolder, "/opt/own/");

  // The saver's own key decides once it exists: "a/" is too short to be a folder, and a default value
  // that is missing or of the wrong type records nothing; each leads to the installation, never to
  // the general key.
  own->WriteString("", "a");
  InitPaths();
  EXPECT_EQ(BuilderFolder, dir_.Folder() + "bin/../share/tarnix/");
  own->WriteDword("", 5);
  InitPaths();
  EXPECT_EQ(BuilderFolder, dir_.Folder() + "bin/../share/tarnix/");
  ReadSettings();
  EXPECT_EQ(SaverSetting.Back_Image_Path, dir_.Folder() + "bin/../share/tarnix/background/");

  // Writing the store as text gives a saver key that exists but has no default value; its mere
  // existence rules out the general key.
  testing::WriteBytes(DefaultPreferenceFile(), "[Software\\Qalendor\\TarnixPro]\n@=sz:/opt/pro\n"
                                               "[Software\\Qalendor\\saver]\nOther=dword:00000001\n");
  InitPaths();
  EXPECT_EQ(BuilderFolder, dir_.Folder() + "bin/../share/tarnix/");
}

}  // namespace
}  // namespace tarnix

#include "package/UserPreferences.h"

#include "package/RunState.h"
#include "tests/package/PackageFixture.h"
#include "toolkit/base/PreferenceStore.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

class Preferences : public testing::PackageTest {
 protected:
  Preferences() { PackagePresent = true; }
  PreferenceKey Key() { return *PreferenceKey::Open(UserPreferenceKey(), true); }
};

TEST_F(Preferences, KeyIsTheProgramFileNameAsStarted) {
  EXPECT_EQ(UserPreferenceKey(), "\\Software\\Qalendor\\saver.scr");
  ProgramFile = "/x/MYSAVE~1.SCR";
  EXPECT_EQ(UserPreferenceKey(), "\\Software\\Qalendor\\MYSAVE~1.SCR");
}

TEST_F(Preferences, MissingKeyLeavesThePackageSettings) {
  SaverSetting.ImageInterval = 4;
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 4);
  EXPECT_FALSE(std::filesystem::exists(DefaultPreferenceFile()));  // reading creates nothing
}

TEST_F(Preferences, StoredValuesOverrideOnlyWhatTheyHold) {
  Key().WriteDword("ImageInterval", 10);
  SaverSetting.ForceHide = true;
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 10);
  EXPECT_TRUE(SaverSetting.ForceHide);
  EXPECT_EQ(SaverSetting.EffectSpeed2, 3);

  auto key = Key();
  key.WriteDword("CaptionForceHide", 1);  // "captions shown"
  key.WriteDword("ImageSize", 258);
  key.WriteDword("ImageSequence", 2);
  key.WriteDword("BackgroundColor", 0x00FF00);
  key.WriteDword("MouseMoveExit", 1);
  ReadUserPreferences();
  EXPECT_FALSE(SaverSetting.ForceHide);
  EXPECT_EQ(SaverSetting.ImageSize, 2);
  EXPECT_EQ(SaverSetting.ImageSequence, 2);
  EXPECT_EQ(SaverSetting.BackgroundColor, 0x00FF00u);
  EXPECT_TRUE(SaverSetting.MouseMove);
}

TEST_F(Preferences, AValueOfAnotherTypeStopsTheReading) {
  auto key = Key();
  key.WriteString("MouseMoveExit", "1");
  key.WriteDword("ImageInterval", 10);
  ReadUserPreferences();
  EXPECT_FALSE(SaverSetting.MouseMove);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);  // nothing at all was applied

  key.WriteDword("MouseMoveExit", 1);
  key.WriteString("ImageInterval", "10");  // in the middle: earlier values stand, later ones do not
  key.WriteDword("EffectSpeed2", 5);
  ReadUserPreferences();
  EXPECT_TRUE(SaverSetting.MouseMove);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
  EXPECT_EQ(SaverSetting.EffectSpeed2, 3);
}

TEST_F(Preferences, SaverKindChoosesTheValuesRead) {
  auto key = Key();
  key.WriteDword("ImageInterval", 10);
  key.WriteDword("PlayMusic", 0);
  key.WriteDword("VideoSize", 2);
  key.WriteDword("WebInterval", 30);
  key.WriteDword("KeyboardPressExit", 0);
  SaverKind = 2;
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
  EXPECT_TRUE(SaverSetting.PlayMusic);
  EXPECT_EQ(SaverSetting.VideoSize, 2);
  EXPECT_EQ(SaverSetting.WebInterval, 10);
  EXPECT_FALSE(SaverSetting.KeyboardPress);  // read for every kind

  SaverKind = 3;
  ReadUserPreferences();
  EXPECT_FALSE(SaverSetting.PlayMusic);  // read for the image and web kinds
  EXPECT_EQ(SaverSetting.WebInterval, 30);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
}

TEST_F(Preferences, DialogWriterStoresTheTwelveValuesThatReadBack) {
  SaverSetting.ImageInterval = 8;
  SaverSetting.ForceHide = true;
  SaverSetting.BackgroundColor = RGB(1, 2, 3);
  SaverSetting.ImageSequence = 0;
  SaverSetting.MouseMove = true;
  WriteUserPreferences();
  const auto key = PreferenceKey::Open(UserPreferenceKey(), false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadDword("CaptionForceHide"), 0u);
  for (const char* name : {"MouseMoveExit", "MousePressExit", "KeyboardPressExit", "ShowCursor", "OnlyEscKeyExit",
                           "BackgroundColor", "ImageInterval", "ImageSize", "ImageSequence", "EffectSpeed2",
                           "PlayMusic", "CaptionForceHide"})
    EXPECT_TRUE(key->ValueExists(name)) << name;
  EXPECT_FALSE(key->ValueExists("FlashSize"));

  const TSaverSetting written = SaverSetting;
  SaverSetting = TSaverSetting{};
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 8);
  EXPECT_TRUE(SaverSetting.ForceHide);
  EXPECT_EQ(SaverSetting.BackgroundColor, written.BackgroundColor);
  EXPECT_EQ(SaverSetting.ImageSequence, 0);
  EXPECT_TRUE(SaverSetting.MouseMove);
}

TEST_F(Preferences, WithoutAPackageNothingIsWritten) {
  PackagePresent = false;
  WriteUserPreferences();
  EXPECT_FALSE(std::filesystem::exists(DefaultPreferenceFile()));
}

TEST_F(Preferences, AStoreThatCannotBeSavedRaises) {
  testing::WriteBytes(dir_.Path() / "config", "not a folder");
  EXPECT_THROW(WriteUserPreferences(), TPreferenceError);
}

}  // namespace
}  // namespace tarnix

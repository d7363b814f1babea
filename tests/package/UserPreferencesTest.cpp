/*
 * Checks the user's own preferences, which are laid over the package's settings.
 * ReadUserPreferences copies stored values from a key named after ProgramFile into the global
 * SaverSetting, and WriteUserPreferences stores them there. SaverKind decides which values are
 * read, and PackagePresent must be set for anything to be written. Tests therefore set these
 * globals and the stored values first, then call the reader or writer and look at SaverSetting,
 * the store or the messages on stderr.
 */
#include "package/UserPreferences.h"

#include "package/RunState.h"
#include "tests/base/FileSizeLimit.h"
#include "tests/package/PackageFixture.h"
#include "toolkit/base/PreferenceStore.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

class Preferences : public testing::PackageTest {
 protected:
  // Without a package WriteUserPreferences refuses to write, so the tests start with one and the
  // test for that refusal turns it off again.
  Preferences() { PackagePresent = true; }
  // Passing true creates the key if it is missing, so a test about a missing key must not call
  // this.
  PreferenceKey Key() { return *PreferenceKey::Open(UserPreferenceKey(), true); }
};

TEST_F(Preferences, KeyIsTheProgramFileNameAsStarted) {
  EXPECT_EQ(UserPreferenceKey(), "\\Software\\Qalendor\\saver.scr");
  // The folder is dropped but the extension stays, unlike in SaverBaseName, which is the name
  // without it.
  ProgramFile = "/x/MYSAVE~1.SCR";
  EXPECT_EQ(UserPreferenceKey(), "\\Software\\Qalendor\\MYSAVE~1.SCR");
}

TEST_F(Preferences, MissingKeyLeavesThePackageSettings) {
  // 4 differs from the default 3, so a reader that reset the settings would be noticed.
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
  // The stored sense is the reverse of the field's: 1 here turns ForceHide off.
  key.WriteDword("CaptionForceHide", 1);  // "captions shown"
  // ImageSize keeps the low 8 bits, 258 - 256 = 2, whereas an oversized CaptionPosition is refused
  // as a whole.
  key.WriteDword("ImageSize", 258);
  key.WriteDword("ImageSequence", 2);
  key.WriteDword("BackgroundColor", 0x00FF00);
  key.WriteDword("MouseMoveExit", 1);
  key.WriteDword("CaptionPosition", 3);
  ReadUserPreferences();
  // Reaching 3 first shows that the later 0 is set by the refusal and is not just the starting
  // value.
  EXPECT_EQ(SaverSetting.Position, 3);
  key.WriteDword("CaptionPosition", 259);  // not a placement, whatever its low byte says: none
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.Position, 0);
  EXPECT_FALSE(SaverSetting.ForceHide);
  EXPECT_EQ(SaverSetting.ImageSize, 2);
  EXPECT_EQ(SaverSetting.ImageSequence, 2);
  EXPECT_EQ(SaverSetting.BackgroundColor, 0x00FF00u);
  EXPECT_TRUE(SaverSetting.MouseMove);
}

TEST_F(Preferences, AValueOutOfItsRangeIsIgnoredAndSaidOnce) {
  struct Case {
    const char* name;
    uint32_t stored;
    // A pointer to member lets one loop check different fields.
    uint8_t TSaverSetting::*field;
    uint8_t expected;
    const char* said;  // empty: nothing said
  };
  // The cases stand on and just past the upper limits. 258 has the low byte 2, a valid source, and
  // must still be refused.
  const Case cases[] = {
      {"CaptionPosition", 5, &TSaverSetting::Position, 5, ""},
      {"CaptionPosition", 0, &TSaverSetting::Position, 0, ""},
      {"CaptionPosition", 6, &TSaverSetting::Position, 0, "ignored CaptionPosition 6 of key \\Software\\Qalendor\\saver.scr: it must be 0 to 5; using 0 (no captions)"},
      {"CaptionSource", 2, &TSaverSetting::CaptionSource, 2, ""},
      {"CaptionSource", 258, &TSaverSetting::CaptionSource, 0, "ignored CaptionSource 258 of key \\Software\\Qalendor\\saver.scr: it must be 0 to 2; using 0 (the usual caption)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
    Key().WriteDword(c.name, c.stored);
    // No case expects 1, so a field still holding 1 means that the reader did not touch it.
    SaverSetting.*c.field = 1;
    ::testing::internal::CaptureStderr();
    ReadUserPreferences();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SaverSetting.*c.field, c.expected);
    if (*c.said == 0) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_NE(said.find(DefaultPreferenceFile() + ": " + c.said), std::string::npos) << said;
    // Equal first and last positions mean that the word occurs once.
    EXPECT_EQ(said.find("ignored"), said.rfind("ignored")) << "said more than once: " << said;
    // Each read covers the whole key, so a CaptionPosition of 6 left behind would add its warning
    // to the CaptionSource case that expects silence.
    Key().WriteDword(c.name, 0);
  }
}

TEST_F(Preferences, AValueOfAnotherTypeStopsTheReading) {
  auto key = Key();
  // MouseMoveExit is read before ImageInterval, so a wrong type here stops the reader before it
  // gets to the valid 10.
  key.WriteString("MouseMoveExit", "1");
  key.WriteDword("ImageInterval", 10);
  ReadUserPreferences();
  EXPECT_FALSE(SaverSetting.MouseMove);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);  // nothing at all was applied

  key.WriteDword("MouseMoveExit", 1);
  key.WriteString("ImageInterval", "10");  // in the middle: earlier values stand, later ones do not
  key.WriteDword("EffectSpeed2", 5);
  ::testing::internal::CaptureStderr();
  ReadUserPreferences();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(DefaultPreferenceFile() + ": preference ImageInterval is not a number in key "
                                                "\\Software\\Qalendor\\saver.scr; the preferences after it are not read"),
            std::string::npos)
      << said;
  EXPECT_TRUE(SaverSetting.MouseMove);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
  // The stored 5 is valid but comes after ImageInterval in reading order, so it is never reached
  // and the default stays.
  EXPECT_EQ(SaverSetting.EffectSpeed2, 3);
}

TEST_F(Preferences, SaverKindChoosesTheValuesRead) {
  auto key = Key();
  key.WriteDword("ImageInterval", 10);
  key.WriteDword("PlayMusic", 0);
  key.WriteDword("VideoSize", 2);
  key.WriteDword("WebInterval", 30);
  key.WriteDword("KeyboardPressExit", 0);
  // Kind 2 takes VideoSize and passes over the image, music and web values, though they are stored
  // as well.
  SaverKind = 2;
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
  EXPECT_TRUE(SaverSetting.PlayMusic);
  EXPECT_EQ(SaverSetting.VideoSize, 2);
  EXPECT_EQ(SaverSetting.WebInterval, 10);
  EXPECT_FALSE(SaverSetting.KeyboardPress);  // read for every kind

  // SaverSetting is not reset between the two reads, so ImageInterval is still 3 because neither
  // kind reads it.
  SaverKind = 3;
  ReadUserPreferences();
  EXPECT_FALSE(SaverSetting.PlayMusic);  // read for the image and web kinds
  EXPECT_EQ(SaverSetting.WebInterval, 30);
  EXPECT_EQ(SaverSetting.ImageInterval, 3);
}

TEST_F(Preferences, DialogWriterStoresItsValuesThatReadBack) {
  // Values such as 8 for ImageInterval and 0 for ImageSequence differ from the defaults 3 and 1,
  // so the read back below cannot pass on defaults alone.
  SaverSetting.ImageInterval = 8;
  SaverSetting.ImageSize = 3;
  SaverSetting.KeyControl = true;
  SaverSetting.CaptionSource = 2;
  SaverSetting.ForceHide = true;
  SaverSetting.Position = 4;
  SaverSetting.BackgroundColor = RGB(1, 2, 3);
  SaverSetting.ImageSequence = 0;
  SaverSetting.MouseMove = true;
  EXPECT_TRUE(WriteUserPreferences());
  const auto key = PreferenceKey::Open(UserPreferenceKey(), false);
  ASSERT_TRUE(key);
  // ForceHide is true, and the reversed sense of the stored value makes that 0.
  EXPECT_EQ(key->ReadDword("CaptionForceHide"), 0u);
  for (const char* name : {"MouseMoveExit", "MousePressExit", "KeyboardPressExit", "ShowCursor", "OnlyEscKeyExit",
                           "BackgroundColor", "ImageInterval", "ImageSize", "ImageSequence", "EffectSpeed2",
                           "PlayMusic", "CaptionForceHide", "CaptionPosition", "BackdropBlur", "PanZoom",
                           "KeyControl", "CaptionSource"})
    EXPECT_TRUE(key->ValueExists(name)) << name;
  EXPECT_FALSE(key->ValueExists("FlashSize"));

  const TSaverSetting written = SaverSetting;
  // Back to defaults, so that what follows must come from the store.
  SaverSetting = TSaverSetting{};
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.ImageInterval, 8);
  EXPECT_TRUE(SaverSetting.ForceHide);
  EXPECT_EQ(SaverSetting.Position, 4);
  EXPECT_EQ(SaverSetting.BackgroundColor, written.BackgroundColor);
  EXPECT_EQ(SaverSetting.ImageSequence, 0);
  EXPECT_TRUE(SaverSetting.MouseMove);
  EXPECT_EQ(SaverSetting.ImageSize, 3);
  EXPECT_TRUE(SaverSetting.KeyControl);
  EXPECT_FALSE(SaverSetting.PanZoom);
  EXPECT_EQ(SaverSetting.CaptionSource, 2);
}

// How often the store file was replaced while `action` ran: each save renames a new file over it.
template <typename Action>
int StoreReplacements(const std::string& storeFile, Action action) {
  // Non-blocking mode lets the read loop below end when no event is left, instead of waiting
  // forever. If no watch can be set up, the -1 returned can never match the expected count.
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  // The folder is watched, not the file: a rename puts a different file under the name, and a
  // watch on the old file would not report the new one arriving.
  inotify_add_watch(fd, storeFile.substr(0, storeFile.rfind('/')).c_str(), IN_MOVED_TO);
  action();
  int count = 0;
  // The events are read in place through a cast pointer, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Other files may be moved into the same folder, so only events with the store's own file
      // name count.
      if (event->len && std::string(event->name) == storeFile.substr(storeFile.rfind('/') + 1)) ++count;
      // Events vary in length: a fixed header is followed by len bytes of name, and both must be
      // skipped to reach the next one.
      at += sizeof(inotify_event) + event->len;
    }
  close(fd);
  return count;
}

TEST_F(Preferences, DialogWriterSavesTheStoreOnce) {
  // The first write stays outside the count, because creating the key may save too, and the folder
  // must exist before it can be watched.
  WriteUserPreferences();  // creates the key
  SaverSetting.ImageInterval = 12;
  EXPECT_EQ(StoreReplacements(DefaultPreferenceFile(), [] { WriteUserPreferences(); }), 1);
  EXPECT_EQ(Key().ReadDword("ImageInterval"), 12u);
}

TEST_F(Preferences, WithoutAPackageNothingIsWritten) {
  PackagePresent = false;
  EXPECT_FALSE(WriteUserPreferences());
  EXPECT_FALSE(std::filesystem::exists(DefaultPreferenceFile()));
}

TEST_F(Preferences, AKeyThatCannotBeCreatedIsSkipped) {
  // A plain file takes the place of the folder the store needs, so the key cannot be created; that
  // gives false, not an exception.
  testing::WriteBytes(dir_.Path() / "config", "not a folder");
  EXPECT_FALSE(WriteUserPreferences());
}

TEST_F(Preferences, ValuesThatCannotBeSavedIntoTheKeyRaise) {
  // The key must exist first: failing to create it returns false, while failing to save into it
  // throws.
  ASSERT_TRUE(WriteUserPreferences());
  const std::string before = testing::ReadBytes(DefaultPreferenceFile());
  SaverSetting.ImageInterval = 77;
  {
    // The limit ends with this block, before the store is read again.
    testing::FileSizeLimit full(64);
    EXPECT_THROW(WriteUserPreferences(), TPreferenceError);
  }
  EXPECT_EQ(testing::ReadBytes(DefaultPreferenceFile()), before);  // all or nothing
}

}  // namespace
}  // namespace tarnix

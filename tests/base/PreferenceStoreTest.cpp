/*
 * Checks the registry-like preference store, which keeps typed values under named keys in one INI
 * file. Keys are opened on a file in a scratch folder, written, and opened again so that the
 * values come from disk. Writes reach the file at once, without a separate save call, and failures
 * are reported as TPreferenceError.
 */
#include "toolkit/base/PreferenceStore.h"

#include "tests/base/ScratchFolder.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::EnvScope;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(PreferenceStore, FileFollowsTheConfigFolder) {
  ScratchFolder dir;
  {
    EnvScope config("XDG_CONFIG_HOME", dir.Path().string());
    EXPECT_EQ(DefaultPreferenceFile(), dir.Path().string() + "/qalendor/registry.ini");
  }
  // An empty variable counts as unset, so the path falls back to .config under the home folder.
  EnvScope config("XDG_CONFIG_HOME", "");
  EnvScope home("HOME", dir.Path().string());
  EXPECT_EQ(DefaultPreferenceFile(), dir.Path().string() + "/.config/qalendor/registry.ini");
}

TEST(PreferenceStore, OpeningWithoutCreatingFailsOnAMissingKey) {
  ScratchFolder dir;
  const std::string file = dir.Folder() + "cfg/qalendor/registry.ini";
  // Opening a missing key without the create flag gives an empty result instead of throwing.
  EXPECT_FALSE(PreferenceKey::Open("\\Software\\Qalendor\\a.scr", false, file));
  EXPECT_FALSE(std::filesystem::exists(file));  // looking does not create anything

  auto key = PreferenceKey::Open("\\Software\\Qalendor\\a.scr", true, file);
  ASSERT_TRUE(key);
  EXPECT_TRUE(std::filesystem::exists(file));
  // The leading backslash is optional as well, so this names the same key as the one created
  // above.
  EXPECT_TRUE(PreferenceKey::Open("software\\qalendor\\A.SCR", false, file));  // names ignore case
  EXPECT_FALSE(PreferenceKey::Open("\\Software\\Qalendor\\b.scr", false, file));
}

TEST(PreferenceStore, ValuesKeepTheirTypeAndSurviveReopening) {
  ScratchFolder dir;
  const std::string file = dir.Folder() + "registry.ini";
  {
    auto key = PreferenceKey::Open("Software\\Qalendor\\a.scr", true, file);
    key->WriteDword("ImageInterval", 10);
    key->WriteDword("BackgroundColor", 0xFFFFFFFFu);
    // The empty name is a valid value name, kept apart from the named ones.
    key->WriteString("", "/opt/builder");
    // The value holds a byte that is not UTF-8 and an "=", and both must survive the file format.
    key->WriteString("Title", "Caf\xe9 = nice");
    EXPECT_EQ(key->ReadDword("ImageInterval"), 10u);  // a key sees its own writes
  }
  // The writing key has gone out of scope, so these reads depend on what was saved to the file.
  const auto key = PreferenceKey::Open("Software\\Qalendor\\a.scr", false, file);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadDword("ImageInterval"), 10u);
  EXPECT_EQ(key->ReadDword("BackgroundColor"), 0xFFFFFFFFu);
  EXPECT_EQ(key->ReadString(""), "/opt/builder");
  EXPECT_EQ(key->ReadString("Title"), "Caf\xe9 = nice");
  EXPECT_TRUE(key->ValueExists("imageinterval"));
  EXPECT_FALSE(key->ValueExists("Other"));
  // Reading a value as the other type, or a missing one, fails.
  EXPECT_THROW(key->ReadString("ImageInterval"), TPreferenceError);
  // There is no conversion between the types, and unlike the INI reads there is no default to fall
  // back on.
  EXPECT_THROW(key->ReadDword("Title"), TPreferenceError);
  EXPECT_THROW(key->ReadDword("Other"), TPreferenceError);
}

TEST(PreferenceStore, DamagedValuesFailAndOtherKeysStay) {
  ScratchFolder dir;
  const std::string file = dir.Folder() + "registry.ini";
  // A is not hexadecimal, B needs 33 bits, and C lacks the "dword:" type mark.
  WriteBytes(file, "[Software\\Qalendor\\a.scr]\nA=dword:zz\nB=dword:1ffffffff\nC=42\n"
                   "[Software\\Other]\nKeep=sz:me\n");
  auto key = PreferenceKey::Open("Software\\Qalendor\\a.scr", false, file);
  ASSERT_TRUE(key);
  for (const char* name : {"A", "B", "C"}) EXPECT_THROW(key->ReadDword(name), TPreferenceError) << name;
  // A damaged value can be overwritten, and the save must carry the other key in the file along.
  key->WriteDword("A", 1);
  EXPECT_NE(ReadBytes(file).find("Keep=sz:me"), std::string::npos);
  // A line break in a name or value, or "=" in a name, would break the line format, so such writes
  // are refused.
  EXPECT_THROW(key->WriteString("bad\nname", "x"), TPreferenceError);
  EXPECT_THROW(key->WriteString("x", "two\nlines"), TPreferenceError);
  EXPECT_THROW(key->WriteDword("a=b", 1), TPreferenceError);
}

TEST(PreferenceStore, SeveralNumbersAreSavedTogetherOrNotAtAll) {
  ScratchFolder dir;
  const std::string file = dir.Folder() + "registry.ini";
  auto key = PreferenceKey::Open("K", true, file);
  key->WriteDwords({{"A", 1}, {"B", 0xffffffff}});
  EXPECT_EQ(PreferenceKey::Open("K", false, file)->ReadDword("B"), 0xffffffffu);
  const std::string before = ReadBytes(file);
  // The bad name stands in the middle on purpose: A comes before it and must not be saved, and C
  // after it must not be either.
  EXPECT_THROW(key->WriteDwords({{"A", 5}, {"bad=name", 1}, {"C", 3}}), TPreferenceError);
  EXPECT_EQ(ReadBytes(file), before);
  // The open key must also forget the failed batch, not just leave the file alone.
  EXPECT_EQ(key->ReadDword("A"), 1u);
  EXPECT_FALSE(key->ValueExists("C"));
}

TEST(PreferenceStore, WritesMergeWithWhatAnotherCopyWroteMeanwhile) {
  ScratchFolder dir;
  const std::string file = dir.Folder() + "registry.ini";
  // Both keys are opened before either writes, so the first holds a view without "Theirs". Saving
  // that view as it stands would lose the other key's value.
  auto mine = PreferenceKey::Open("K", true, file);
  auto theirs = PreferenceKey::Open("K", false, file);
  theirs->WriteDword("Theirs", 2);
  mine->WriteDword("Mine", 1);
  const auto fresh = PreferenceKey::Open("K", false, file);
  EXPECT_EQ(fresh->ReadDword("Theirs"), 2u);
  EXPECT_EQ(fresh->ReadDword("Mine"), 1u);
}

TEST(PreferenceStore, SavingIntoAnUnwritablePlaceFails) {
  ScratchFolder dir;
  // A plain file stands where a folder is needed, so creating the store fails whatever the user's
  // permissions are.
  testing::WriteBytes(dir.Path() / "plainfile", "x");
  EXPECT_THROW(PreferenceKey::Open("K", true, dir.Folder() + "plainfile/registry.ini"), TPreferenceError);
}

}  // namespace
}  // namespace tarnix

/*
 * Checks the table of known settings and the parser that turns text such as "Caption.Position=4"
 * into a table row and a value in the form the settings file uses. The first test holds the table
 * to its own rules, the second covers accepted assignments, and the third covers refused ones,
 * whose errors must tell the user what to type instead.
 */
#include "package/SettingsTable.h"

#include <gtest/gtest.h>

#include <set>

#include "toolkit/base/TextCase.h"

namespace tarnix {
namespace {

// Every row can be found again by its name, once, and takes its own default.
TEST(SettingsTable, EveryKeyIsUniqueAndAcceptsItsDefault) {
  // One set serves both sections, so a name may occur just once in the whole table, whatever its
  // case. A new row that reuses a name from the other section fails here.
  std::set<std::string> names;
  for (const SettingKey& key : SettingKeys()) {
    EXPECT_TRUE(names.insert(LowerCase(key.name)).second) << key.name;
    // Comparing addresses means that the lookup must return the row of the table itself, not a
    // copy, and must ignore the case of section and name.
    EXPECT_EQ(FindSettingKey(UpperCase(key.section), LowerCase(key.name)), &key);
    EXPECT_NO_THROW(CheckSettingValue(key, key.DefaultText())) << key.name << "=" << key.DefaultText();
    EXPECT_NE(std::string(key.meaning), "") << key.name;
  }
  // A key asked for under the wrong section gives null instead of the row from the other section.
  EXPECT_EQ(FindSettingKey("Caption", "ImageInterval"), nullptr);
  const SettingKey* position = FindSettingKey("caption", "position");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->Type(), SettingType::Byte);
  EXPECT_EQ(position->DefaultText(), "0");
  EXPECT_EQ(FindSettingKey("Set", "FontColor"), nullptr);
  EXPECT_EQ(FindSettingKey("Caption", "FontColor")->DefaultText(), "16777215");
  EXPECT_EQ(FindSettingKey("Set", "useeffects")->DefaultText(), DefaultUseEffects);
}

TEST(SettingsTable, AssignmentsReachTheirSectionInTheFilesForm) {
  struct Case {
    const char* text;
    const char* section;
    const char* name;
    const char* value;
  };
  // Without a prefix the section is Set, and names come back in the table's spelling. The first
  // "=" splits the text, so "Sea = sky" stays whole. A style list loses its blanks and gains a
  // final comma, "5, 12,40" becoming "5,12,40,", because ParseEffectSet ignores a number that no
  // comma follows.
  const Case cases[] = {
      {"ImageInterval=5", "Set", "ImageInterval", "5"},
      {"imageinterval=5", "Set", "ImageInterval", "5"},
      {"Caption.Position=4", "Caption", "Position", "4"},
      {"CAPTION.fontcolor=$FF", "Caption", "FontColor", "$FF"},
      {"set.ImageSequence=2", "Set", "ImageSequence", "2"},
      {"ScrName=Sea = sky", "Set", "ScrName", "Sea = sky"},
      {"ScrName=", "Set", "ScrName", ""},
      {"useeffects=5, 12,40", "Set", "useeffects", "5,12,40,"},
      {"useeffects=", "Set", "useeffects", ""},
      {"PlayMusic=0", "Set", "PlayMusic", "0"},
      {"ImageSize=3", "Set", "ImageSize", "3"},
      {"BackdropBlur=1", "Set", "BackdropBlur", "1"},
      {"Caption.CaptionSource=2", "Caption", "CaptionSource", "2"},
  };
  for (const Case& c : cases) {
    SettingAssignment set = ParseSettingAssignment(c.text);
    EXPECT_STREQ(set.key->section, c.section) << c.text;
    EXPECT_STREQ(set.key->name, c.name) << c.text;
    EXPECT_EQ(set.value, c.value) << c.text;
  }
}

TEST(SettingsTable, MistakesNameTheKeyAndWhatWouldBeRight) {
  struct Case {
    const char* text;
    // Fragments that must all occur in the message; the wording around them is free to change.
    std::vector<const char*> says;
  };
  // Many values lie one step past a limit: 6 for 1 to 5, 256 for 0 to 255, and $1000000, which is
  // 16777216. Style 173 is refused here although ParseEffectSet takes numbers up to 175, so this
  // check is the stricter one. A key in the wrong section gets the corrected assignment, while
  // "Zebra" gets a pointer to the manual.
  const Case cases[] = {
      {"ImageIntervall=5", {"\"ImageIntervall\"", "nearest known keys: Set.ImageInterval"}},
      {"Caption.Positon=3", {"\"Positon\"", "Caption.Position"}},
      {"Zebra=1", {"\"Zebra\"", "tarnix-settings(5)"}},
      {"ImageInterval=abc", {"Set.ImageInterval", "an integer 0 or more", "\"abc\""}},
      {"ImageInterval=-1", {"Set.ImageInterval", "0 or more"}},
      {"FontSize=30", {"\"FontSize\" is a key of section \"Caption\", not \"Set\"", "Caption.FontSize=30"}},
      {"Caption.ImageInterval=5", {"section \"Set\"", "Set.ImageInterval=5"}},
      {"EffectSpeed2=6", {"Set.EffectSpeed2", "from 1 to 5", "\"6\""}},
      {"ImageSequence=3", {"from 0 to 2"}},
      {"Caption.Position=6", {"Caption.Position", "from 0 to 5"}},
      {"Caption.Position=-1", {"from 0 to 5"}},
      {"ImageSize=4", {"Set.ImageSize", "from 0 to 3"}},
      {"Caption.CaptionSource=3", {"Caption.CaptionSource", "from 0 to 2"}},
      {"CaptionSource=1", {"section \"Caption\"", "Caption.CaptionSource=1"}},
      {"FlashSequence=256", {"Set.FlashSequence", "from 0 to 255"}},
      {"PlayMusic=yes", {"Set.PlayMusic wants 0 or 1", "\"yes\""}},
      {"PlayMusic=2", {"0 or 1"}},
      {"BackgroundColor=$1000000", {"colour", "from 0 to 16777215"}},
      {"useeffects=5,x", {"Set.useeffects", "\"x\" is not a style number"}},
      {"useeffects=173", {"not a style number 0 to 172"}},
      {"Foo.Bar=1", {"unknown settings section \"Foo\"", "Set and Caption"}},
      {"ImageInterval", {"[SECTION.]KEY=VALUE"}},
      {"=5", {"[SECTION.]KEY=VALUE"}},
      {"ScrName=a\nb", {"Set.ScrName", "one line"}},
  };
  for (const Case& c : cases) {
    try {
      ParseSettingAssignment(c.text);
      // Reached only if the parser did not throw; the loop then goes on with the next case.
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const TSettingError& error) {
      for (const char* part : c.says)
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << c.text << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace tarnix

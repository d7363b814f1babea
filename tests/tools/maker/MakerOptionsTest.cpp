// The Options page's keys and the choices read from the settings table's meanings.
#include <gtest/gtest.h>

#include "tools/maker/MakerOptions.h"

namespace tarnix {
namespace {

// A choice pairs the number stored in the settings with the words shown for it. Position is
// compared as a whole list, so a meaning added, dropped or reworded in the table must be changed
// here too; the longer lists are checked by their size and one entry.
TEST(MakerOptions, ChoicesComeFromTheMeaningsOfTheTable) {
  using Choices = std::vector<std::pair<int32_t, std::string>>;
  const SettingKey& position = *FindSettingKey("Caption", "Position");
  EXPECT_EQ(OptionChoices(position), (Choices{{0, "none"},
                                              {1, "below the picture"},
                                              {2, "above it"},
                                              {3, "bottom of the screen"},
                                              {4, "top of the screen"},
                                              {5, "at X, Y"}}));
  // The label is worded for the page and need not resemble the key's name, here Position.
  EXPECT_EQ(OptionLabel(position), "Caption placement");
  const Choices order = OptionChoices(*FindSettingKey("Set", "ImageSequence"));
  // Stops the test on a wrong size, since the next line indexes the list and would read past a
  // shorter one.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[2].second, "intelligent random (every picture once before any repeats)");
  const Choices fit = OptionChoices(*FindSettingKey("Set", "ImageSize"));
  ASSERT_EQ(fit.size(), 4u);
  EXPECT_EQ(fit[1].second, "original size, larger pictures cropped around the centre");
  EXPECT_EQ(OptionChoices(*FindSettingKey("Caption", "CaptionSource")).size(), 3u);
  // Numbers without a list of meanings, and other types, are no choice.
  for (const char* name : {"EffectSpeed2", "ImageInterval", "MouseMove", "BackgroundColor"})
    EXPECT_TRUE(OptionChoices(*FindSettingKey("Set", name)).empty()) << name;
  // A tick box's label says what ticking it does, and what leaving it does, in words alone.
  const std::pair<const char*, const char*> ticks[] = {
      {"MouseMove", "End the show when the mouse moves"},
      {"Back_Mode_UseColor", "Plain background colour (unticked: the background picture)"},
      {"Back_Image_UseTiled", "Tile the background picture (unticked: stretch it)"},
      {"ImageSameMonitor", "The show fills one monitor and the others repeat it (unticked: one window spans all monitors)"},
  };
  for (const auto& [name, label] : ticks) EXPECT_EQ(OptionLabel(*FindSettingKey("Set", name)), label) << name;
}

// Flattens the groups into "Section.Name" strings and looks up each wanted one. Options may move
// between groups, change order or be added without breaking this; dropping one of the listed
// options fails, and the message names it.
TEST(MakerOptions, TheGroupsOfferTheMainOptionsAndTheLooks) {
  std::vector<std::string> offered;
  for (const OptionGroup& group : OptionGroups())
    for (const SettingKey* key : group.keys) offered.push_back(std::string(key->section) + "." + key->name);
  for (const char* wanted : {"Set.ImageInterval", "Set.EffectSpeed2", "Set.ImageSequence", "Set.ImageSize",
                             "Caption.Position", "Caption.FontName", "Set.BackgroundColor", "Set.BackdropBlur",
                             "Set.PanZoom", "Caption.CaptionSource", "Set.MouseMove", "Set.KeyControl"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), wanted), offered.end()) << wanted;
}

}  // namespace
}  // namespace tarnix

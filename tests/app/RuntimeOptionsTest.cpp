/*
 * Checks how --pictures and --set are taken out of a command line, and which values are refused.
 * TakeRuntimeOptions edits the argument vector in place and returns the parsed options, or nothing
 * with a reason in the error string. ApplySettingAssignments then writes the settings into the
 * global SaverSetting, so the run state is reset around that step.
 */
#include "app/RuntimeOptions.h"

#include <gtest/gtest.h>

#include "package/RunState.h"
#include "tests/base/ScratchFolder.h"

namespace tarnix {
namespace {

TEST(RuntimeOptions, TakesPicturesAndSettingsFromAnywhereOnTheLine) {
  testing::ScratchFolder dir;
  std::vector<std::string> arguments = {"--pictures", dir.Folder() + "a/../photos", "-root", "--set",
                                        "caption.position=3", "--render", "out", "--seconds", "5",
                                        "--pictures", dir.Folder() + "missing/", "--set", "ImageInterval=10"};
  std::string error;
  const std::optional<RuntimeOptions> options = TakeRuntimeOptions(arguments, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(arguments, (std::vector<std::string>{"-root", "--render", "out", "--seconds", "5"}));
  // The a/.. step is folded away, photos gains a closing slash, and the order of the line is kept.
  EXPECT_EQ(options->pictureFolders, (std::vector<std::string>{dir.Folder() + "photos/", dir.Folder() + "missing/"}));
  ASSERT_EQ(options->settings.size(), 2u);
  // caption.position finds this key although its letter case differs.
  EXPECT_STREQ(options->settings[0].key->name, "Position");
  EXPECT_EQ(options->settings[1].value, "10");

  // Laid over the settings read from the file.
  ResetRunState();
  SaverSetting.ImageInterval = 3;
  ApplySettingAssignments(options->settings);
  EXPECT_EQ(SaverSetting.ImageInterval, 10);
  EXPECT_EQ(SaverSetting.Position, 3);
  // Without this the values 10 and 3 would stay in the global for later tests.
  ResetRunState();
}

TEST(RuntimeOptions, RefusesWhatTheBuilderWouldRefuse) {
  testing::ScratchFolder dir;
  testing::WriteBytes(dir.Path() / "file.jpg", "x");
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{{{"/s", "--set"}, "--set needs [SECTION.]KEY=VALUE"},
                                         {{"--pictures"}, "--pictures needs a folder"},
                                         {{"--set", "ImageIntervl=3"}, "ImageIntervl"},
                                         {{"--set", "ImageInterval=soon"}, "ImageInterval"},
                                         {{"--pictures", dir.Folder() + "file.jpg"}, "wants a folder"}}) {
    // A copy, since c is const and the call takes a vector it can change.
    std::vector<std::string> arguments = c.arguments;
    std::string error;
    EXPECT_FALSE(TakeRuntimeOptions(arguments, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tarnix

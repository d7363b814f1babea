#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "package/RunState.h"

namespace tarnix {
namespace {

struct SwitchCase {
  std::vector<std::string> arguments;
  int32_t mode;
  uint32_t parent;
};

class ParseCommandLineTest : public ::testing::TestWithParam<SwitchCase> {
 protected:
  void SetUp() override {
    ResetRunState();
    unsetenv("XSCREENSAVER_WINDOW");
  }
  void TearDown() override { ResetRunState(); }
};

TEST_P(ParseCommandLineTest, SetsModeAndParentWindow) {
  const SwitchCase& c = GetParam();
  ParentWindow = 777;  // modes 4 and 5 must replace it, with 0 for a window that is no number
  ParseCommandLine("/usr/share/savers/holiday.scr", c.arguments);
  EXPECT_EQ(RunMode, c.mode);
  if (c.mode >= 4) {
    EXPECT_EQ(ParentWindow, c.parent);
  }
  EXPECT_EQ(SaverKind, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ParseCommandLineTest,
    ::testing::Values(SwitchCase{{}, 1, 0},                      // no argument: settings dialog
                      SwitchCase{{"/c"}, 2, 0}, SwitchCase{{"/C:1234"}, 2, 0}, SwitchCase{{"-c"}, 2, 0},
                      SwitchCase{{"/s"}, 3, 0}, SwitchCase{{"/S"}, 3, 0}, SwitchCase{{"-s"}, 3, 0},
                      SwitchCase{{"/x"}, 3, 0},
                      SwitchCase{{"s"}, 3, 0},                   // a single character: any other letter
                      SwitchCase{{"/"}, 3, 0}, SwitchCase{{""}, 3, 0},
                      SwitchCase{{"/p"}, 1, 0}, SwitchCase{{"/a"}, 1, 0},  // window missing
                      SwitchCase{{"/p", "1234"}, 4, 1234}, SwitchCase{{"/p", "$4D2"}, 4, 1234},
                      SwitchCase{{"/p", "0x4D2"}, 4, 1234}, SwitchCase{{"-P", "0x4d2"}, 4, 1234},
                      SwitchCase{{"/p", "window"}, 4, 0}, SwitchCase{{"/p", "12x"}, 4, 0},
                      SwitchCase{{"/p", ""}, 4, 0},
                      SwitchCase{{"/a", "1234"}, 5, 1234}, SwitchCase{{"/a", "0"}, 5, 0},
                      SwitchCase{{"/a", "x"}, 5, 0},
                      // a number past the signed 32-bit range is no number
                      SwitchCase{{"/p", "4294967296"}, 4, 0},
                      // hexadecimal up to FFFFFFFF wraps, as the platform parser does
                      SwitchCase{{"/p", "$FFFFFFFF"}, 4, 0xFFFFFFFFu},
                      // a screen-saver daemon's display program: without XSCREENSAVER_WINDOW, -root
                      // draws on the root window (0)
                      SwitchCase{{"-root"}, 6, 0}, SwitchCase{{"--root"}, 6, 0},
                      SwitchCase{{"-window-id", "0x400008"}, 6, 0x400008},
                      SwitchCase{{"--window-id", "4194312"}, 6, 0x400008},
                      SwitchCase{{"-window-id"}, 3, 0}));  // no window: any other letter

TEST(DaemonWindowTest, RootDrawsOnTheWindowTheDaemonNames) {
  ResetRunState();
  setenv("XSCREENSAVER_WINDOW", "0x400008", 1);
  ParseCommandLine("/usr/lib/xscreensaver/holiday.scr", {"--root"});
  EXPECT_EQ(RunMode, 6);
  EXPECT_EQ(ParentWindow, 0x400008u);
  unsetenv("XSCREENSAVER_WINDOW");
  ResetRunState();
}

struct KindCase {
  const char* path;
  uint8_t kind;
};

class SaverKindTest : public ::testing::TestWithParam<KindCase> {
 protected:
  void TearDown() override { ResetRunState(); }
};

TEST_P(SaverKindTest, ComesFromTheProgramPath) {
  ParseCommandLine(GetParam().path, {"/s"});
  EXPECT_EQ(SaverKind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Paths, SaverKindTest,
                         ::testing::Values(KindCase{"/home/ann/Holiday Videos/sea.scr", 2},
                                           KindCase{"/home/ann/flashvideo.scr", 1},  // "flash" is tested first
                                           KindCase{"/opt/WEBshow.scr", 3},
                                           KindCase{"/opt/videoweb.scr", 2},
                                           KindCase{"/opt/sea.scr", 0}));

TEST(ReadParentWindowTest, ParseFailureGivesZero) {
  ParentWindow = 5;
  ReadParentWindow("  ");
  EXPECT_EQ(ParentWindow, 0u);
  ReadParentWindow("-1");
  EXPECT_EQ(ParentWindow, 0xFFFFFFFFu);  // signed parse, kept as the window id's bits
  ReadParentWindow("1234");
  EXPECT_EQ(ParentWindow, 1234u);
  ResetRunState();
}

}  // namespace
}  // namespace tarnix

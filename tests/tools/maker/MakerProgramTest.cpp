// The tarnix-maker program from outside: its usage without any display, and the mistakes it
// refuses before it opens a window.
#include <gtest/gtest.h>

#include "tests/app/ChildProcess.h"
#include "tests/tools/maker/MakerFixture.h"

namespace tarnix {
namespace {

// Starts the built program as a child process, so the tests judge it by its exit code and its two
// output streams alone.
class MakerProgramTest : public testing::MakerFixture {
 protected:
  ChildResult Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    return RunChild(TARNIX_MAKER, args, env, root_.string());
  }
};

TEST_F(MakerProgramTest, PrintsItsUsageWithoutADisplay) {
  for (const char* option : {"--help", "-h"}) {
    // Both variables are emptied so that neither X11 nor Wayland is found, even when the tests run
    // on a desktop.
    const ChildResult result = Run({option}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(result.exitCode, 0) << option;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(result.out.rfind("Usage: tarnix-maker [SAVER]\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "") << option;
  }
}

TEST_F(MakerProgramTest, RefusesMistakesAndAMissingDisplay) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  // The first two cases lack a display as well, yet expect their own message: arguments must be
  // judged before a display is sought.
  for (const Case& c : {Case{{"--frobnicate"}, "unknown option --frobnicate"},
                        Case{{"a.scr", "b.scr"}, "one saver at a time: a.scr and b.scr"},
                        Case{{}, "needs a display"}}) {
    const ChildResult result = Run(c.args, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(result.exitCode, 2) << c.said;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << c.said;
  }
}

}  // namespace
}  // namespace tarnix

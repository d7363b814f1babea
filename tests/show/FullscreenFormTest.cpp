/*
 * Runs the full-screen show on the test display and clock of ShowTest and checks when input ends
 * it, what closing undoes and which monitors it covers. A test writes its settings, and pictures
 * if it needs them, before StartShow, since the show is set up from them; it then sends input or
 * advances the clock. The outcome is read from closed_, the form's window, the display's state and
 * the global CoverWindows. Globals such as ParentWindow and SystemFolder are set before the start
 * too.
 */
#include "show/FullscreenForm.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "show/MultiScreenForm.h"
#include "show/ScreenSaverPassword.h"
#include "tests/gfx/PixelAccess.h"
#include "tests/show/ShowFixture.h"
#include "toolkit/base/PreferenceStore.h"

namespace tarnix::testing {
namespace {

InputEvent Key(int32_t key) { return {InputKind::KeyDown, 0, 0, MouseButton::None, key}; }
InputEvent Press(MouseButton button) { return {InputKind::MouseDown, 5, 5, button}; }
InputEvent Move(int32_t x) { return {InputKind::MouseMove, x, 5}; }

// One row of the exit table: lines to put under [Set], the input to send, and whether the show
// must have closed after it.
struct ExitCase {
  const char* Name;
  std::string Ini;
  std::vector<InputEvent> Input;
  bool Exits;
};

// ShowTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ExitTableTest : public ShowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTableTest, InputEndsTheShowAsTheExitSettingsSay) {
  Settings("[Set]\n" + GetParam().Ini);
  StartShow();
  for (const InputEvent& e : GetParam().Input) Input(e);
  EXPECT_EQ(closed_, GetParam().Exits);
}

// Moves one pixel apart, from x 0 to n - 1, with no clock time run between them when the table
// sends them.
std::vector<InputEvent> Moves(int n) {
  std::vector<InputEvent> moves;
  for (int i = 0; i < n; ++i) moves.push_back(Move(i));
  return moves;
}

// Even with these four off a key still ends the show, as AllOffKey expects; otherwise no input
// would be left to end it.
const std::string kAllOff = "MouseMove=0\nMousePress=0\nKeyboardPress=0\nOnlyEscKeyExit=0\n";

// The rows pin down how settings combine. MouseMove=1 tolerates 20 moves and closes on the 21st.
// ShowCursor=1 makes clicks and moves harmless, even with MouseMove=1, but a key closes although
// KeyboardPress=0. OnlyEscKeyExit=1 leaves Escape alone of the inputs tried. Without settings a
// key, Shift included, or a left or right click closes, while the middle button and 40 moves do
// not.
INSTANTIATE_TEST_SUITE_P(
    Exits, ExitTableTest,
    ::testing::Values(ExitCase{"DefaultKey", "", {Key('A')}, true},
                      ExitCase{"DefaultShiftAlone", "", {Key(16)}, true},
                      ExitCase{"DefaultLeft", "", {Press(MouseButton::Left)}, true},
                      ExitCase{"DefaultRight", "", {Press(MouseButton::Right)}, true},
                      ExitCase{"DefaultMiddle", "", {Press(MouseButton::Middle)}, false},
                      ExitCase{"DefaultMoves", "", Moves(40), false},
                      ExitCase{"MoveTwenty", "MouseMove=1\n", Moves(20), false},
                      ExitCase{"MoveTwentyOne", "MouseMove=1\n", Moves(21), true},
                      ExitCase{"ShowCursorKey", "ShowCursor=1\nKeyboardPress=0\n", {Key('A')}, true},
                      ExitCase{"ShowCursorClick", "ShowCursor=1\n", {Press(MouseButton::Left)}, false},
                      ExitCase{"ShowCursorMoves", "ShowCursor=1\nMouseMove=1\n", Moves(40), false},
                      ExitCase{"EscOnlyKey", "OnlyEscKeyExit=1\n", {Key('A')}, false},
                      ExitCase{"EscOnlyClick", "OnlyEscKeyExit=1\n", {Press(MouseButton::Left)}, false},
                      ExitCase{"EscOnlyEsc", "OnlyEscKeyExit=1\n", {Key(kKeyEscape)}, true},
                      ExitCase{"AllOffKey", kAllOff, {Key('A')}, true},
                      ExitCase{"AllOffClick", kAllOff, {Press(MouseButton::Left)}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

using FullscreenTest = ShowTest;

// Three periods of 15 moves make 45, well over the limit of 20, yet the show stays open because
// the count starts again after 3000 ms. The closing 21 moves fall within one period and end it.
TEST_F(FullscreenTest, MouseMovePeriodRestartsEveryThreeSeconds) {
  Settings("[Set]\nMouseMove=1\n");
  StartShow();
  for (int period = 0; period < 3; ++period) {
    for (int i = 0; i < 15; ++i) Input(Move(i));
    RunFor(3000);
  }
  EXPECT_FALSE(closed_);
  for (int i = 0; i < 21; ++i) Input(Move(i));
  EXPECT_TRUE(closed_);
}

TEST_F(FullscreenTest, ShowHidesTheCursorAndCloseStopsEverything) {
  Settings("[Set]\nuseeffects=5,\nImageInterval=1\n");
  Pictures({"a.png", "b.png"});
  TFullscreenForm& form = StartShow();
  EXPECT_TRUE(form.Window().Showing());
  EXPECT_TRUE(form.Window().TopMost());
  EXPECT_TRUE(display_.ScreenSaverRunning());
  // Hiding the cursor once takes the count from 0 to -1; closing must give back exactly that one
  // step.
  EXPECT_EQ(display_.CursorCount(), -1);
  // Close in the middle of a transition.
  RunDriven(loop_, clock_, 60000, [&] { return form.Runner && form.Runner->ShowControl.Busy(); });
  // The run above also ends after 60000 ms without a transition, and then the close below would
  // not be tested in mid-transition.
  ASSERT_TRUE(form.Runner->ShowControl.Busy());
  Input(Key('A'));
  EXPECT_TRUE(closed_);
  EXPECT_FALSE(form.Window().Showing());
  EXPECT_FALSE(display_.ScreenSaverRunning());
  EXPECT_EQ(display_.CursorCount(), 0);
  EXPECT_EQ(form.Runner, nullptr);
  // Time goes on after the close so that a timer or transition left alive would have the chance to
  // report a picture.
  RunFor(5000);
  EXPECT_EQ(shown_.size(), 0u);  // nothing completes after the close
}

TEST_F(FullscreenTest, RefusedPasswordKeepsTheShowOnTop) {
  PreferenceKey::Open("Control Panel\\desktop", true)->WriteDword("ScreenSaveUsePassword", 1);
  // The password module is looked for under its own name in SystemFolder, so the test's module is
  // copied to the scratch folder and that folder takes the system one's place.
  std::filesystem::copy_file(TARNIX_PASSWORD_MODULE, dir_.Folder() + PasswordModuleName);
  SystemFolder = dir_.Folder();
  Settings("[Set]\n");
  StartShow();
  {
    EnvScope refuse("TARNIX_TEST_PASSWORD_REFUSED", "1");
    // The module runs in this process and counts its calls in this variable, so getenv below sees
    // that it was asked exactly once.
    EnvScope calls("TARNIX_TEST_PASSWORD_CALLS", "0");
    Input(Key('A'));
    EXPECT_EQ(std::string(getenv("TARNIX_TEST_PASSWORD_CALLS")), "1");
    EXPECT_FALSE(closed_);
    // After a refusal the window must be topmost and the cursor count back at -1, as before the
    // key.
    EXPECT_TRUE(form_->Window().TopMost());
    EXPECT_EQ(display_.CursorCount(), -1);
  }
  unsetenv("TARNIX_TEST_PASSWORD_REFUSED");
  // A refusal is not final: the next key asks again, and this time the show closes.
  Input(Key('A'));
  EXPECT_TRUE(closed_);
}

TEST_F(FullscreenTest, AWindowArgumentKeepsAShowOpenUnlessItIsStandAlone) {
  Settings("[Set]\n");
  // With a parent window set, the show neither raises the saver flag nor closes on a key.
  ParentWindow = 1234;
  StartShow();
  EXPECT_FALSE(display_.ScreenSaverRunning());
  Input(Key('A'));
  EXPECT_FALSE(closed_);
  // Set while the show is running, so the flag has to be looked at when the key arrives, not just
  // at the start.
  RunAsExe = true;
  Input(Key('A'));
  EXPECT_TRUE(closed_);
}

TEST_F(FullscreenTest, NoPasswordModuleMeansTheShowMayClose) {
  PreferenceKey::Open("Control Panel\\desktop", true)->WriteDword("ScreenSaveUsePassword", 1);
  // The scratch folder holds no module here. The password is switched on, but with nothing to ask
  // for it the show must close rather than lock the user in.
  SystemFolder = dir_.Folder();
  Settings("[Set]\n");
  StartShow();
  Input(Key('A'));
  EXPECT_TRUE(closed_);
}

class TwoMonitorTest : public ShowTest {
 protected:
  // The second monitor is 160 by 120, exactly half the first in both directions, which keeps the
  // mirror's scale a whole number.
  TwoMonitorTest() : ShowTest({{0, 0, 320, 240}, {320, 0, 480, 120}}) {}
};

TEST_F(TwoMonitorTest, MirrorCoversTheOtherMonitorWithAScaledCopy) {
  Settings("[Set]\nuseeffects=\nImageSameMonitor=1\nImageSize=2\n");
  Pictures({"a.png"});
  TFullscreenForm& form = StartShow();
  EXPECT_EQ(form.Window().Bounds(), (Rect{0, 0, 320, 240}));
  ASSERT_EQ(CoverWindows.size(), 1u);
  TopWindow& cover = CoverWindows[0]->Window();
  EXPECT_EQ(cover.Bounds(), (Rect{320, 0, 480, 120}));
  EXPECT_TRUE(cover.TopMost());
  RunUntilShown(1);
  // Gives the cover time to take over the finished picture before the two surfaces are compared.
  RunFor(50);
  const Bitmap& main = form.Window().Surface();
  // Cover pixel x,y must match main pixel 2x,2y: 159,119, the cover's last, is compared with
  // 318,238.
  for (const auto& [x, y] : {std::pair{80, 60}, {40, 100}, {159, 119}})
    EXPECT_EQ(PixelAt(cover.Surface(), x, y), PixelAt(main, x * 2, y * 2)) << x << "," << y;
  Input(Key('A'));
  EXPECT_TRUE(CoverWindows.empty());
}

TEST_F(TwoMonitorTest, SpanCoversBothMonitorsAtThePrimaryHeight) {
  Settings("[Set]\nImageSameMonitor=0\n");
  TFullscreenForm& form = StartShow();
  // The width is 320 + 160 = 480 and the height the first monitor's 240, although the second is
  // only 120 high.
  EXPECT_EQ(form.Window().Bounds(), (Rect{0, 0, 480, 240}));
  EXPECT_TRUE(CoverWindows.empty());
}

// X11 lists a cloned output as a monitor of its own: one inside the main monitor (a clone showing
// its top-left part) gets no cover, and spans only as wide as all monitors reach together.
class ClonedMonitorTest : public ShowTest {
 protected:
  // The second entry lies wholly inside the first. The reach is the largest right edge, 480, where
  // adding up the widths would give 640.
  ClonedMonitorTest() : ShowTest({{0, 0, 320, 240}, {0, 0, 160, 120}, {320, 0, 480, 120}}) {}
};

TEST_F(ClonedMonitorTest, AMonitorInsideTheMainOneGetsNoCoverAndAddsNoWidth) {
  Settings("[Set]\nImageSameMonitor=1\n");
  StartShow();
  ASSERT_EQ(CoverWindows.size(), 1u);
  EXPECT_EQ(CoverWindows[0]->Window().Bounds(), (Rect{320, 0, 480, 120}));
  // The first form goes before the settings change, so that its cover is not still listed when the
  // second show is checked.
  form_.reset();
  Settings("[Set]\nImageSameMonitor=0\n");
  EXPECT_EQ(StartShow().Window().Bounds(), (Rect{0, 0, 480, 240}));
  EXPECT_TRUE(CoverWindows.empty());
}

}  // namespace
}  // namespace tarnix::testing

// Keys that step through the show ("KeyControl"): Right and Left show the next and the previous
// picture at once, Space pauses and resumes with a symbol for a second, Escape always ends the show
// and every other key keeps to the exit settings.
#include <gtest/gtest.h>

#include "show/FullscreenForm.h"
#include "tests/gfx/PixelAccess.h"
#include "tests/show/ShowFixture.h"

namespace tarnix::testing {
namespace {

InputEvent Down(int32_t key) { return {InputKind::KeyDown, 0, 0, MouseButton::None, key}; }
InputEvent Up(int32_t key) { return {InputKind::KeyUp, 0, 0, MouseButton::None, key}; }

class KeyControlTest : public ShowTest {
 protected:
  void Press(int32_t key) {
    Input(Down(key));
    Input(Up(key));
    RunFor(0);
  }
  int32_t Index() const { return form_->Runner->CurrentIndex; }
};

TEST_F(KeyControlTest, RightAndLeftStepAtOnceAndTheShowGoesOnFromThere) {
  Settings("[Set]\nKeyControl=1\nuseeffects=5,\nImageInterval=3\nImageSequence=0\n");
  Pictures({"a.png", "b.png", "c.png", "d.png"});
  StartShow();
  RunUntilShown(1);
  const std::vector<std::pair<int32_t, int32_t>> steps = {
      {kKeyRight, 1}, {kKeyRight, 2}, {kKeyLeft, 1}, {kKeyLeft, 0}, {kKeyLeft, 0}};
  for (const auto& [key, index] : steps) {
    const size_t before = shown_.size();
    const uint32_t at = clock_.Ticks();
    Press(key);
    EXPECT_EQ(Index(), index);
    if (index == 0 && before == 5) continue;  // at the oldest picture: nothing more to show
    ASSERT_EQ(shown_.size(), before + 1) << "a step shows its picture at once";
    EXPECT_EQ(shown_.back().Style, 0);
    EXPECT_LT(shown_.back().At - at, 100u);
  }
  EXPECT_EQ(shown_.size(), 5u);  // the last Left, at the oldest picture, showed nothing
  EXPECT_FALSE(closed_);
  // Left of the oldest stays; the show walks forward through what it showed, then picks new ones.
  RunUntilShown(8);
  EXPECT_EQ(ShownIndices(), (std::vector<int32_t>{0, 1, 2, 1, 0, 1, 2, 3}));
  EXPECT_NE(shown_[6].Style, 0) << "the show itself animates again";
}

TEST_F(KeyControlTest, AStepEndsARunningTransitionAndLeftGoesBackFiftyPictures) {
  Settings("[Set]\nKeyControl=1\nuseeffects=5,\nEffectSpeed2=5\nImageInterval=1\nImageSequence=0\n");
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back(std::to_string(i).append(".png"));
  Pictures(names);
  StartShow();
  RunUntilShown(1);
  RunFor(1500);  // the second picture's slow transition is under way
  ASSERT_TRUE(form_->Runner->ShowControl.Busy());
  Press(kKeyRight);
  EXPECT_FALSE(form_->Runner->ShowControl.Busy());
  EXPECT_EQ(Index(), 2);
  EXPECT_EQ(shown_.back().Index, 2);
  for (int i = 0; i < 57; ++i) Press(kKeyRight);
  EXPECT_EQ(Index(), 59);
  for (int i = 0; i < 55; ++i) Press(kKeyLeft);
  EXPECT_EQ(Index(), 4);
  // The screen shows the picture stepped to, in the colour of the fifth.
  const Bitmap& screen = form_->Window().Surface();
  EXPECT_EQ(PixelAt(screen, 160, 120), TColor(0xFF00FF));
}

TEST_F(KeyControlTest, SpacePausesAndResumesWithASymbolForASecond) {
  Settings("[Set]\nKeyControl=1\nuseeffects=\nImageInterval=3\nImageSequence=0\n");
  Pictures({"a.png", "b.png", "c.png"});
  StartShow();
  RunUntilShown(1);
  Input(Down(kKeySpace));
  Input(Down(kKeySpace));  // a held key repeats: still one pause
  RunFor(0);
  ASSERT_TRUE(form_->Runner->Paused());
  ASSERT_NE(form_->PauseSymbol, nullptr);
  const Rect symbol = form_->PauseSymbol->BoundsRect();
  const Bitmap& screen = form_->Window().Surface();
  const auto centre = [&] { return PixelAt(screen, (symbol.Left + symbol.Right) / 2, (symbol.Top + symbol.Bottom) / 2); };
  const auto bar = [&] { return PixelAt(screen, symbol.Left + (symbol.Right - symbol.Left) * 5 / 16, (symbol.Top + symbol.Bottom) / 2); };
  EXPECT_TRUE(form_->PauseSymbol->Visible());
  EXPECT_EQ(bar(), TColor(0xF0F0F0));     // a bar of the pause symbol
  EXPECT_EQ(centre(), TColor(0x202020));  // the gap between the bars
  RunFor(999);
  EXPECT_TRUE(form_->PauseSymbol->Visible());
  RunFor(2);
  EXPECT_FALSE(form_->PauseSymbol->Visible());
  EXPECT_EQ(bar(), TColor(0x000000)) << "the background around the small picture is back";
  RunFor(30000);
  EXPECT_EQ(shown_.size(), 1u) << "paused: no new picture";
  // A step while paused shows the next picture and keeps the pause.
  Press(kKeyRight);
  EXPECT_EQ(shown_.size(), 2u);
  RunFor(30000);
  EXPECT_EQ(shown_.size(), 2u);
  Input(Up(kKeySpace));
  Press(kKeySpace);
  EXPECT_FALSE(form_->Runner->Paused());
  EXPECT_EQ(centre(), TColor(0xF0F0F0));  // the triangle of going on
  const uint32_t resumed = clock_.Ticks();
  RunUntilShown(3);
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_GE(shown_.back().At - resumed, 3000u) << "the picture stays a whole interval after resuming";
  EXPECT_EQ(ShownIndices(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_FALSE(closed_);
}

struct KeyExitCase {
  const char* Name;
  std::string Ini;
  int32_t Key;
  bool Exits;
};

class KeyExitTest : public ShowTest, public ::testing::WithParamInterface<KeyExitCase> {};

TEST_P(KeyExitTest, EscapeEndsTheShowAndOtherKeysKeepTheExitRules) {
  Settings("[Set]\nuseeffects=\n" + GetParam().Ini);
  Pictures({"a.png", "b.png"});
  StartShow();
  RunUntilShown(1);
  Input(Down(GetParam().Key));
  EXPECT_EQ(closed_, GetParam().Exits);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyExitTest,
    ::testing::Values(KeyExitCase{"OffRightEnds", "", kKeyRight, true},
                      KeyExitCase{"OnRightSteps", "KeyControl=1\n", kKeyRight, false},
                      KeyExitCase{"OnSpacePauses", "KeyControl=1\n", kKeySpace, false},
                      KeyExitCase{"OnOtherKeyEnds", "KeyControl=1\n", 'A', true},
                      KeyExitCase{"OnUpEnds", "KeyControl=1\n", 38, true},
                      KeyExitCase{"OnEscEnds", "KeyControl=1\n", kKeyEscape, true},
                      KeyExitCase{"OnNoKeyExitOtherKeyStays", "KeyControl=1\nKeyboardPress=0\nMouseMove=1\n", 'A', false},
                      KeyExitCase{"OnNoKeyExitEscEnds", "KeyControl=1\nKeyboardPress=0\nMouseMove=1\n", kKeyEscape, true},
                      KeyExitCase{"OnEscOnlyOtherKeyStays", "KeyControl=1\nOnlyEscKeyExit=1\n", 'A', false},
                      KeyExitCase{"OnEscOnlyEscEnds", "KeyControl=1\nOnlyEscKeyExit=1\n", kKeyEscape, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarnix::testing

#include "show/HackForm.h"

#include <gtest/gtest.h>

#include "tests/gfx/PixelAccess.h"
#include "tests/show/ShowFixture.h"

namespace tarnix::testing {
namespace {

constexpr uint64_t kDaemonWindow = 0x400008;

class HackFormTest : public ShowTest {
 protected:
  // The full show in the daemon's window of 400x300; counts completed transitions and keeps the
  // caption of the last one.
  THackForm& StartHack() {
    display_.AddHost(kDaemonWindow, {0, 0, 400, 300});
    hack_ = std::make_unique<THackForm>(display_.CreateChildWindow(kDaemonWindow));
    hack_->OnClosed = [this] { closed_ = true; };
    hack_->FormShow();
    TTarnixscreen& control = hack_->Runner->ShowControl;
    auto inner = control.OnComplete;
    control.OnComplete = [this, inner](TCustomTarnixscreen& sender) {
      ++completed_;
      caption_ = sender.CaptionText;
      inner(sender);
    };
    return *hack_;
  }
  void RunUntilCompleted(int count) {
    RunDriven(loop_, clock_, clock_.Ticks() + 600000, [&] { return completed_ >= count; });
  }

  std::unique_ptr<THackForm> hack_;
  int completed_ = 0;
  std::string caption_;
};

TEST_F(HackFormTest, TheFullShowFillsTheDaemonsWindowAndFollowsItsSize) {
  Settings("[Set]\nImageSize=2\nImageInterval=1\n[Caption]\nPosition=3\n[captions]\na.png=The sea\nb.png=The sea\n");
  Pictures({"a.png", "b.png"});
  THackForm& form = StartHack();
  RunUntilCompleted(1);
  const Bitmap& surface = form.Window().Surface();
  ASSERT_EQ(surface.Width(), 400);
  ASSERT_EQ(surface.Height(), 300);
  // Stretched to the window: the picture's colour reaches the left edge half-way down.
  const TColor first = PixelAt(surface, 200, 150);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(PixelAt(surface, 2, 150), first);
  EXPECT_EQ(caption_, "The sea");  // captions, unlike a preview

  form.Window().SetClientSize(640, 360);  // the daemon's window grows
  EXPECT_EQ(form.Runner->ShowControl.Width(), 640);
  EXPECT_EQ(form.Runner->ShowControl.Height(), 360);
  RunUntilCompleted(completed_ + 1);
  EXPECT_NE(PixelAt(form.Window().Surface(), 320, 180), 0u);
  EXPECT_EQ(PixelAt(form.Window().Surface(), 10, 180), 0u);  // 480 wide in the middle of 640
}

TEST_F(HackFormTest, NoInputEndsItOnlyTheDaemonsWindowGoingAway) {
  Settings("[Set]\nImageInterval=1\n");
  Pictures({"a.png"});
  THackForm& form = StartHack();
  for (const InputEvent& e : {InputEvent{InputKind::KeyDown, 0, 0, MouseButton::None, kKeyEscape},
                              InputEvent{InputKind::MouseDown, 5, 5, MouseButton::Left}}) {
    loop_.PostInput(form.Window(), e);
    loop_.ProcessMessages();
  }
  RunUntilCompleted(1);
  EXPECT_FALSE(closed_);
  form.Window().OnCloseRequest();
  EXPECT_TRUE(closed_);
  EXPECT_FALSE(form.Runner->PictureTimer.Enabled());
  form.Close();  // once only
}

}  // namespace
}  // namespace tarnix::testing

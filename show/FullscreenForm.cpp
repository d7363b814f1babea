/*
 * Runs the show on screen from FormShow to Close. FormShow installs the message hook, places the
 * window, adds covers on other monitors when the show is mirrored, and starts music and slideshow.
 * The hook then sends each input to StepKey, to the exit rules or nowhere. Exits by input and by a
 * close request meet in TryExit, which asks for the password before Close. FormClose does the
 * shared teardown, and closed_ keeps Close and the destructor from both running it.
 */
#include "show/FullscreenForm.h"

#include "music/MusicModule.h"
#include "package/RunState.h"
#include "platform/WindowRoutines.h"
#include "show/MultiScreenForm.h"
#include "show/ScreenSaverPassword.h"
#include "toolkit/base/Random.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {

namespace {
// Twenty moves are absorbed and the next one tries to exit, unless MouseTimer refills the count in
// between. Small jolts spread over time therefore do not end the show.
constexpr int32_t kMouseMovesTolerated = 20;

// Keeps an exception from one teardown step from skipping the steps after it, or from leaving the
// destructor.
template <class F>
void Swallowing(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}
}  // namespace

TFullscreenForm::TFullscreenForm(Display& display)
    : TForm(display.CreateTopWindow({display.Monitors().front(), true, {}, true})),
      MouseTimer(Loop(), [this] { MouseTimerTimer(); }, 3000),
      display_(display) {
  Randomize();
  MouseMoveCountdown = kMouseMovesTolerated;
  Window().OnCloseRequest = [this] { TryExit(); };
}

TFullscreenForm::~TFullscreenForm() {
  if (!closed_) Swallowing([this] { FormClose(); });
  // The hook captures this form, so it must be gone before the form is.
  Loop().SetMessageHook(nullptr);
  if (MirrorSource == this) MirrorSource = nullptr;
}

void TFullscreenForm::FormShow() {
  Loop().SetMessageHook([this](tarnix::Window& target, const InputEvent& msg, bool& handled) {
    ApplicationEvents1Message(target, msg, handled);
  });
  SetScreenSaverRunning(false, !SaverSetting.ShowCursor);
  const std::vector<Rect> monitors = display_.Monitors();
  if (monitors.size() == 1 || SaverSetting.ImageSameMonitor) {
    // Maximized on the monitor that holds the window; every other monitor gets a cover.
    Rect own = monitors.front();
    // The first monitor stays the choice when the window lies wholly inside none.
    for (const Rect& m : monitors)
      if (Contains(m, Window().Bounds())) own = m;
    // Bounds are set before the covers are made, because CreateCoverWindows compares each monitor
    // with them.
    Window().SetBounds(own);
    Window().Show();
    if (monitors.size() > 1) {
      MirrorSource = this;
      CreateCoverWindows();
    }
  } else {
    // One window spans the monitors: two of 1920 by 1080 side by side give 3840 by 1080.
    Window().SetBounds({0, 0, TotalMonitorWidth(), RectHeight(monitors.front())});
    Window().Show();
  }
  SetTopMost(Window(), true);
  SetMusicLoop(Loop());
  StartMusic();
  if (Runner)
    Runner->ShowControl.Execute();
  else
    Runner = std::make_unique<TRunTarnixscreen>(*this, false);
  Runner->ShowControl.Invalidate();
}

void TFullscreenForm::ApplicationEvents1Message(tarnix::Window&, const InputEvent& Msg, bool& Handled) {
  if (!Window().Showing() || closed_) return;
  const TSaverSetting& s = SaverSetting;
  switch (Msg.Kind) {
    case InputKind::KeyUp:
      if (Msg.Key == kKeySpace) spaceHeld_ = false;
      break;
    case InputKind::KeyDown:
      // The order decides: Esc and the stepping keys come first under KeyControl, so Space pauses
      // even where any other key would exit.
      if (s.KeyControl && Msg.Key == kKeyEscape) {
        TryExit();
      } else if (s.KeyControl && StepKey(Msg)) {
        Handled = true;
      } else if (s.OnlyEscKeyExit) {
        // With the cursor shown the mouse cases below do nothing, so any key has to be able to end
        // the show.
        if (Msg.Key == kKeyEscape) TryExit();
      } else if (s.ShowCursor || s.KeyboardPress || NoExitCondition()) {
        TryExit();
      }
      break;
    case InputKind::MouseMove:
      if (s.ShowCursor || s.OnlyEscKeyExit || !s.MouseMove) break;
      if (MouseMoveCountdown > 0)
        --MouseMoveCountdown;
      else
        TryExit();
      break;
    case InputKind::MouseDown:
      if (Msg.Button != MouseButton::Left && Msg.Button != MouseButton::Right) break;
      if (s.ShowCursor || s.OnlyEscKeyExit || !s.MousePress) break;
      TryExit();
      Handled = true;
      break;
    default:
      break;
  }
}

bool TFullscreenForm::StepKey(const InputEvent& Msg) {
  if (!Runner) return false;
  switch (Msg.Key) {
    case kKeyRight:
      Runner->ShowNext();
      return true;
    case kKeyLeft:
      Runner->ShowPrevious();
      return true;
    case kKeySpace:
      // Still answers true, since false would pass the repeated Space to the exit rules.
      if (spaceHeld_) return true;
      spaceHeld_ = true;
      Runner->SetPaused(!Runner->Paused());
      // Made after the show's control, so that it paints over it.
      if (!PauseSymbol) PauseSymbol = &Own(std::make_unique<TPauseSymbol>(Loop(), Window()));
      PauseSymbol->Flash(Runner->Paused());
      return true;
    default:
      return false;
  }
}

void TFullscreenForm::MouseTimerTimer() { MouseMoveCountdown = kMouseMovesTolerated; }

// OnClosed must not destroy the form: after Close returns, display_ and the countdown are still
// used here.
void TFullscreenForm::TryExit() {
  if (closed_) return;
  SetTopMost(Window(), false);
  display_.ShowCursor(true);
  if (VerifyScreenSaverPassword(Window(), true))
    Close();
  else
    SetTopMost(Window(), true);
  if (!SaverSetting.ShowCursor) display_.ShowCursor(false);
  // Without the refill, the first move after a refused password would ask for it again.
  MouseMoveCountdown = kMouseMovesTolerated;
}

void TFullscreenForm::Close() {
  if (closed_) return;
  // Set before the teardown, so a nested call returns at once.
  closed_ = true;
  Swallowing([this] { FormClose(); });
  Window().Hide();
  if (OnClosed) OnClosed();
}

void TFullscreenForm::FormClose() {
  const bool showMode = RunMode == 3 || RunAsExe;
  Swallowing([] { SetScreenSaverRunning(true, true); });
  if (showMode) Swallowing([this] { Window().Hide(); });
  Swallowing([] { StopAllPlayers(true); });
  Swallowing([this] {
    if (!Runner) return;
    Runner->PictureTimer.SetEnabled(false);
    Runner->ShowControl.Stop();
  });
  FreeCoverWindows();
  // Outside these modes the stopped Runner is kept, and another FormShow executes it again.
  if (showMode) Runner.reset();
}

void TFullscreenForm::CreateCoverWindows() {
  const std::vector<Rect> monitors = display_.Monitors();
  // Covers that already exist are kept, so a repeated call adds no second set.
  if (monitors.empty() || !CoverWindows.empty()) return;
  for (const Rect& m : monitors) {
    // The main window's own monitor, and any monitor wholly inside it (a clone of it, or a
    // smaller output showing part of it), already shows the show itself.
    if (Contains(Window().Bounds(), m)) continue;
    auto cover = std::make_unique<TMultiScreenForm>(display_, m);
    cover->Window().Show();
    SetTopMost(cover->Window(), true);
    CoverWindows.push_back(std::move(cover));
  }
}

void TFullscreenForm::FreeCoverWindows() {
  Swallowing([] { CoverWindows.clear(); });
}

}  // namespace tarnix

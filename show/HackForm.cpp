/*
 * Runs music and slideshow in a window it is given, until Close or the destructor stops them
 * through Stop. FormShow must come first for there to be a Runner.
 */
#include "show/HackForm.h"

#include "music/MusicModule.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {

THackForm::THackForm(std::unique_ptr<TopWindow> window) : TForm(std::move(window)) {
  Window().SetOnPaint([](Bitmap& surface, const Rect& area) { FillRect(surface, area, 0); });
  Window().OnCloseRequest = [this] { Close(); };
}

THackForm::~THackForm() {
  if (!closed_) Stop();
}

void THackForm::FormShow() {
  SetMusicLoop(Loop());
  StartMusic();
  Runner = std::make_unique<TRunTarnixscreen>(*this, false);
  Runner->ShowControl.Invalidate();
}

void THackForm::Close() {
  if (closed_) return;
  // Set first, so that a nested Close returns and the destructor does not stop again.
  closed_ = true;
  Stop();
  if (OnClosed) OnClosed();
}

void THackForm::Stop() {
  // Each part is stopped even when another fails: the program is ending.
  try {
    StopAllPlayers(true);
  } catch (...) {
  }
  if (!Runner) return;
  try {
    Runner->PictureTimer.SetEnabled(false);
    Runner->ShowControl.Stop();
  } catch (...) {
  }
}

}  // namespace tarnix

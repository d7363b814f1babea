#include "show/MultiScreenForm.h"

#include "package/RunState.h"
#include "platform/WindowRoutines.h"
#include "show/FullscreenForm.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {

TFullscreenForm* MirrorSource = nullptr;
std::vector<std::unique_ptr<TMultiScreenForm>> CoverWindows;

TMultiScreenForm::TMultiScreenForm(Display& display, const Rect& monitor)
    : TForm(display.CreateTopWindow({monitor, true, {}, true})), Timer1(Loop(), [this] { Timer1Timer(); }, 25) {
  Window().SetOnPaint([this](Bitmap& surface, const Rect&) {
    // The copy covers the whole window; black only while there is nothing to copy.
    const Bitmap* source = MirrorSource ? &MirrorSource->Window().Surface() : nullptr;
    if (source && !source->Empty() && SaverSetting.ImageSameMonitor)
      StretchDraw(surface, Window().ClientRect(), *source);
    else
      FillRect(surface, Window().ClientRect(), 0);
  });
}

void TMultiScreenForm::Timer1Timer() {
  // The copy itself is the paint; failures there are the loop's to swallow.
  if (SaverSetting.ImageSameMonitor) Window().InvalidateAll();
}

}  // namespace tarnix

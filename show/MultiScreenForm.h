#pragma once
#include <memory>
#include <vector>

#include "show/Form.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {

class TFullscreenForm;

// A cover window: black, borderless, on one further monitor, showing a stretched live copy of
// the full-screen window every 25 ms.
class TMultiScreenForm : public TForm {
 public:
  TMultiScreenForm(Display& display, const Rect& monitor);
  Timer Timer1;

 private:
  void Timer1Timer();
};

// The window the cover windows copy from, and the cover windows themselves.
extern TFullscreenForm* MirrorSource;
extern std::vector<std::unique_ptr<TMultiScreenForm>> CoverWindows;

}  // namespace tarnix

#include "platform/WindowRoutines.h"

#include "toolkit/ui/Display.h"

namespace tarnix {

void SetTopMost(TopWindow& window, bool onTop) { window.SetTopMost(onTop); }

int32_t TotalMonitorWidth() {
  Display* display = CurrentDisplay();
  if (!display) return 0;
  int32_t width = 0;
  for (const Rect& m : display->Monitors()) width += RectWidth(m);
  return width;
}

}  // namespace tarnix

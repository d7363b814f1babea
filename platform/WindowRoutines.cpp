/*
 * Forwards stacking requests to the window and measures how far the monitors reach from left to
 * right.
 */
#include "platform/WindowRoutines.h"

#include <algorithm>
#include <vector>

#include "toolkit/ui/Display.h"

namespace tarnix {

void SetTopMost(TopWindow& window, bool onTop) { window.SetTopMost(onTop); }

int32_t TotalMonitorWidth() {
  Display* display = CurrentDisplay();
  if (!display) return 0;
  const std::vector<Rect> monitors = display->Monitors();
  if (monitors.empty()) return 0;
  Rect bounds = monitors.front();
  // Heights play no part: monitors at 0 to 1920 and 1920 to 3200 give 3200.
  for (const Rect& m : monitors) {
    bounds.Left = std::min(bounds.Left, m.Left);
    bounds.Right = std::max(bounds.Right, m.Right);
  }
  return RectWidth(bounds);
}

}  // namespace tarnix

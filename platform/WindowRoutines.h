#pragma once
#include <cstdint>

namespace tarnix {

class TopWindow;

// Moves the window into the topmost band or out of it, without moving, sizing or activating it.
void SetTopMost(TopWindow& window, bool onTop);
// The sum of the widths of all monitors of the current display; 0 without a display.
int32_t TotalMonitorWidth();

}  // namespace tarnix

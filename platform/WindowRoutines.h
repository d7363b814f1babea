#pragma once
#include <cstdint>

namespace tarnix {

class TopWindow;

// Moves the window into the topmost band or out of it, without moving, sizing or activating it.
void SetTopMost(TopWindow& window, bool onTop);
// The width of the rectangle that bounds all monitors of the current display: for monitors side by
// side the sum of their widths, while a cloned or overlapping monitor adds nothing. 0 without a
// display.
int32_t TotalMonitorWidth();

}  // namespace tarnix

#pragma once
// A screenshot of one window of an X display, as the program's own windows are checked.
#include <string>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// The window's content on `display` (such as ":3") as it is now; an empty bitmap when it cannot be
// read.
Bitmap CaptureWindow(const std::string& display, unsigned long window);

}  // namespace tarnix

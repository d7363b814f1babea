#pragma once
#include <memory>

#include "toolkit/ui/Display.h"

namespace tarnix {

// Opens the X11 display through SDL and installs SDL's event queue as the loop's event source.
// Raises std::runtime_error with a one-line message when no display can be opened. Every window
// it creates must be destroyed before it; destroying it uninstalls the source and closes SDL's video.
std::unique_ptr<Display> OpenSdlDisplay(EventLoop& loop);

}  // namespace tarnix

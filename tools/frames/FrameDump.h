#pragma once
#include <ostream>

#include "tools/frames/FrameOptions.h"

namespace tarnix {

// Shows the old picture, prepares the new one as the slideshow does, and writes the screen of
// every chosen style at every chosen progress (and the contact sheet, when asked). Raises on a
// picture that cannot be read or a file that cannot be written.
void DumpFrames(const FrameOptions& options, std::ostream& log);

}  // namespace tarnix

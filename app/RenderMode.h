#pragma once
#include "app/RenderOptions.h"

namespace tarnix {

// Runs the full-screen show on the headless display at the options' size, on a clock that only
// the frame driver moves (1000 / fps milliseconds per frame), and writes every frame. Start-up has
// run (package, settings) with the random generator fixed to the options' seed. Progress goes to
// standard error when it is a terminal, the summary always. Raises when the output cannot be
// written.
void RunRender(const RenderOptions& options);

}  // namespace tarnix

/*
 * Keeps one process-wide Display pointer, unowned and changed without locking.
 */
#include "toolkit/ui/Display.h"

namespace tarnix {

namespace {
Display* current = nullptr;
}

Display* CurrentDisplay() { return current; }
void SetCurrentDisplay(Display* display) { current = display; }

}  // namespace tarnix

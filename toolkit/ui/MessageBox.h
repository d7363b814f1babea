#pragma once
#include <string>

namespace tarnix {

// Whether a display server is there to show windows on (X11 or Wayland).
bool DisplayAvailable();

// Shows `text` in a modal error box titled `title` and waits until the user closes it. Returns
// false, showing nothing, when no display is available or the box cannot be shown.
bool ShowErrorMessage(const std::string& title, const std::string& text);

}  // namespace tarnix

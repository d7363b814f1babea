#pragma once
#include <string>

namespace tarnix {

// Tells the user why the start-up ended: always on standard error, and in a message box as well
// when a display is available.
void ReportStartUpError(const std::string& message);

}  // namespace tarnix

/*
 * Writes the reason to standard error, flushed, before it asks for the message box.
 */
#include "app/StartUpError.h"

#include <iostream>

#include "toolkit/ui/MessageBox.h"

namespace tarnix {

void ReportStartUpError(const std::string& message) {
  std::cerr << "tarnix: " << message << std::endl;
  ShowErrorMessage("Tarnix", message);
}

}  // namespace tarnix

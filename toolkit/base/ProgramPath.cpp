/*
 * Asks procfs for the executable's path, treating a result that fills the buffer as possibly
 * truncated.
 */
#include "toolkit/base/ProgramPath.h"

#include <unistd.h>

#include <climits>

namespace tarnix {

std::string OwnProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 && size_t(n) < sizeof buffer ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace tarnix

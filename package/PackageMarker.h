#pragma once
#include <string>

namespace tarnix {

// The text that opens a package's trailer. It is put together at run time so that the runtime's
// own bytes never hold it: a runtime without a package must not look as if it carried one.
std::string PackageMarker();

}  // namespace tarnix

#include "package/PackageMarker.h"

namespace tarnix {

std::string PackageMarker() {
  // A volatile read keeps the compiler from folding the pieces back into one constant (an
  // 8-byte immediate would put the very text into the code).
  static volatile char hash = '#';
  const char sign = hash;
  return sign + std::string("tarnix") + sign;
}

}  // namespace tarnix

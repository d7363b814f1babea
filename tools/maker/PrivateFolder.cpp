#include "tools/maker/PrivateFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/maker/MakerProject.h"
#include "toolkit/base/WorkingFolder.h"

namespace tarnix {

PrivateFolder::PrivateFolder() {
  const std::string pattern = SystemTempFolder() + "tarnix-maker-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody could have planted.
  if (!::mkdtemp(name.data()))
    throw TMakerError("cannot make a private folder in " + SystemTempFolder() + ": " + std::strerror(errno));
  path_ = std::string(name.data()) + "/";
}

PrivateFolder::~PrivateFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace tarnix

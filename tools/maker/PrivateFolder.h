#pragma once
#include <string>

namespace tarnix {

// A folder of the maker's own under the system's temporary folder, readable by this user alone
// (mode 0700), removed with everything in it when the object goes. Files of an opened saver are
// unpacked here, apart from the working folder that running savers share.
class PrivateFolder {
 public:
  // Throws TMakerError when no folder can be made.
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Ends with "/".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tarnix

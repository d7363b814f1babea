#include "library/PicturePaths.h"

#include <stdexcept>

namespace tarnix {

void PicturePaths::Add(std::string_view folder, std::string_view name) {
  // Pictures arrive folder by folder, so looking at the last row finds nearly every folder; a
  // folder seen again later simply gets a second row.
  if (folders_.empty() || folders_.back() != folder) folders_.emplace_back(folder);
  if (names_.size() + name.size() > UINT32_MAX) throw std::length_error("picture list too long");
  folderOf_.push_back(uint32_t(folders_.size() - 1));
  names_.append(name);
  nameEnd_.push_back(uint32_t(names_.size()));
}

std::string_view PicturePaths::Name(size_t index) const {
  const uint32_t begin = index == 0 ? 0 : nameEnd_[index - 1];
  return std::string_view(names_).substr(begin, nameEnd_[index] - begin);
}

std::string PicturePaths::Path(size_t index) const {
  std::string path(Folder(index));
  path.append(Name(index));
  return path;
}

size_t PicturePaths::MemoryUse() const {
  size_t bytes = sizeof(*this) + folders_.capacity() * sizeof(std::string) +
                 (folderOf_.capacity() + nameEnd_.capacity()) * sizeof(uint32_t) + names_.capacity();
  for (const std::string& folder : folders_) bytes += folder.capacity() > 15 ? folder.capacity() + 1 : 0;
  return bytes;
}

}  // namespace tarnix

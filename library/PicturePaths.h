#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix {

// A growing list of picture paths, stored compactly: each folder once in a table, each picture as
// its folder's number and its name in one shared block of text. 100,000 pictures in 1,000 folders
// take a few megabytes instead of 100,000 separate strings. Not synchronised; PictureLibrary guards it.
class PicturePaths {
 public:
  // Appends `name` in `folder` (a folder path ending with "/", or empty for a name that is a
  // whole entry of its own). Pictures of one folder added one after the other share its row.
  void Add(std::string_view folder, std::string_view name);

  size_t Count() const { return folderOf_.size(); }
  std::string Path(size_t index) const;
  std::string_view Folder(size_t index) const { return folders_[folderOf_[index]]; }
  std::string_view Name(size_t index) const;

  // Bytes of memory held, capacity included.
  size_t MemoryUse() const;

 private:
  std::vector<std::string> folders_;
  std::vector<uint32_t> folderOf_;
  std::vector<uint32_t> nameEnd_;  // names are stored back to back; each ends where the next begins
  std::string names_;
};

}  // namespace tarnix

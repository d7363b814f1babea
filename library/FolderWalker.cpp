#include "library/FolderWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "library/NaturalOrder.h"
#include "library/PictureNames.h"

namespace tarnix {
namespace {

struct Entry {
  std::string name;
  bool folder;
};

class Walker {
 public:
  explicit Walker(const FolderWalk& walk) : walk_(walk) {}

  bool WalkRoot(const std::string& root) {
    return Walk(root.empty() || root.back() == '/' ? root : root + "/", true);
  }

 private:
  bool Stopped() const { return walk_.stop && walk_.stop->load(std::memory_order_relaxed); }

  void Problem(const std::string& path, int error) {
    if (!walk_.onProblem) return;
    std::string reason;
    switch (error) {
      case ENOENT: reason = "no such folder"; break;
      case ENOTDIR: reason = "not a folder"; break;
      case EACCES: reason = "no permission to read it"; break;
      default: reason = std::strerror(error);
    }
    walk_.onProblem(path, reason);
  }

  // `folder` ends with "/". Below the root, a folder removed or replaced by a file since its parent
  // was listed is simply gone and not worth a word.
  bool Walk(const std::string& folder, bool root) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      if (root || (errno != ENOENT && errno != ENOTDIR)) Problem(folder, errno);
      return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !visited_.insert({info.st_dev, info.st_ino}).second) {
      ::close(fd);
      return true;
    }
    std::vector<Entry> entries = ReadEntries(fd, folder);  // closes fd
    for (const Entry& entry : entries) {
      if (Stopped()) break;
      if (entry.folder) {
        if (walk_.recurse) Walk(folder + entry.name + "/", false);
      } else walk_.onPicture(folder, entry.name);
    }
    return true;
  }

  // The visible sub-folders and picture files of the open folder `fd`, in natural order, each name
  // once. Closes `fd`.
  std::vector<Entry> ReadEntries(int fd, const std::string& folder) {
    std::vector<Entry> entries;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      Problem(folder, errno);
      ::close(fd);
      return entries;
    }
    while (true) {
      errno = 0;  // readdir tells an error from the end only through errno
      const dirent* item = ::readdir(dir);
      if (!item) break;
      if (item->d_name[0] == '.') continue;  // hidden, and "." and ".."
      std::string name = item->d_name;
      unsigned char type = item->d_type;
      if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat info;
        if (::fstatat(fd, name.c_str(), &info, 0) != 0) {
          // An entry gone since it was listed is not worth a word; a picture's link to nothing is.
          if (type == DT_LNK && errno == ENOENT && HasPictureExtension(name) && walk_.onProblem)
            walk_.onProblem(folder + name, "a link to a file that does not exist");
          continue;
        }
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
      }
      if (type == DT_DIR) entries.push_back({std::move(name), true});
      else if (type == DT_REG && HasPictureExtension(name)) entries.push_back({std::move(name), false});
    }
    if (errno != 0) Problem(folder, errno);
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    // A folder renamed into place while it is listed can yield a name twice.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                  entries.end());
    return entries;
  }

  const FolderWalk& walk_;
  std::set<std::pair<dev_t, ino_t>> visited_;
};

}  // namespace

bool WalkPictureFolder(const std::string& root, const FolderWalk& walk) {
  return Walker(walk).WalkRoot(root);
}

}  // namespace tarnix

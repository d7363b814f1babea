#pragma once
#include <atomic>
#include <functional>
#include <string>

namespace tarnix {

// What a walk of a picture folder reports, and how it is stopped.
struct FolderWalk {
  // One picture file: `folder` is the full folder path ending with "/" (the same text for every
  // picture of one folder), `name` the bare file name.
  std::function<void(const std::string& folder, const std::string& name)> onPicture;
  // Something the walk skipped and a person may want to know: the path and why, in plain words.
  std::function<void(const std::string& path, const std::string& reason)> onProblem;
  // False: only the pictures directly inside the root, no sub-folder.
  bool recurse = true;
  // Checked between entries; a walk that sees it set returns at once.
  const std::atomic<bool>* stop = nullptr;
};

// Walks `root` and every folder below it, reporting picture files (by extension) in natural order
// of their paths, so a walk lists a tree in the order "In Order" shows it. Names starting with "."
// (hidden files and folders) are skipped. Symbolic links are followed, but every folder is walked
// at most once, so a link back up the tree or a second link to the same folder adds nothing.
// Files and folders that vanish while the walk runs are passed over; a folder that cannot be read
// is reported through onProblem and skipped. Returns false when `root` itself is not a readable
// folder (also reported through onProblem).
bool WalkPictureFolder(const std::string& root, const FolderWalk& walk);

}  // namespace tarnix

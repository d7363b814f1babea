/*
 * Builds real folder trees in a scratch folder and checks which pictures and which problems a walk
 * reports, and in what order. Files are laid out with Touch and walked through WalkRelative, which
 * turns the two callbacks into plain lists. Those lists are compared whole, so an extra, missing
 * or misplaced entry fails too. The last two tests go further: one stops a walk from inside its
 * own callback, the other walks while a second thread changes the tree.
 */
#include "library/FolderWalker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "tests/base/ScratchFolder.h"

namespace tarnix {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::WriteBytes;

// Both lists keep the order of the callbacks, which is what the order checks rely on.
struct WalkResult {
  bool rootReadable = false;
  std::vector<std::string> pictures;  // relative to the root
  std::vector<std::string> problems;  // "path: reason"
};

// The root must lie inside dir, because the front of each path is cut off by length alone. A
// problem path shorter than the scratch folder's own path would make substr throw.
WalkResult WalkRelative(const ScratchFolder& dir, const std::string& root,
                        const std::atomic<bool>* stop = nullptr) {
  WalkResult result;
  FolderWalk walk;
  walk.onPicture = [&](const std::string& folder, const std::string& name) {
    // A failed ASSERT leaves only this one callback: the picture is not recorded, but the walk
    // goes on.
    ASSERT_EQ(folder.rfind(dir.Folder(), 0), 0u) << folder;
    ASSERT_EQ(folder.back(), '/');
    // The folder ends in "/", so folder and name join without a separator: what is left of
    // "<scratch>/lib/own/" plus "a.jpg" is "lib/own/a.jpg".
    result.pictures.push_back(folder.substr(dir.Folder().size()) + name);
  };
  walk.onProblem = [&](const std::string& path, const std::string& reason) {
    result.problems.push_back(path.substr(dir.Folder().size()) + ": " + reason);
  };
  // The walk gets a pointer, not a copy, so the flag must outlive the call; null means that nobody
  // stops the walk.
  walk.stop = stop;
  result.rootReadable = WalkPictureFolder(root, walk);
  return result;
}

// The one byte written is no image, so every test here relies on the walker judging pictures by
// name and not by content.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  WriteBytes(file, "x");
}

TEST(FolderWalker, ListsPicturesOfTheWholeTreeInNaturalOrder) {
  ScratchFolder dir;
  const fs::path root = dir.Path() / "Photos";
  for (const char* name : {"img10.jpg", "img9.JPG", "Img2.png", "notes.txt", "noext", "b/x.gif",
                           "a10/y.webp", "a2/z.tif", "a2/deep/er/w.jpeg", "a2/deep/er/readme.md"})
    Touch(root / name);
  // A folder without any entries must give neither a picture nor a problem.
  fs::create_directories(root / "empty");

  const WalkResult walk = WalkRelative(dir, dir.Folder() + "Photos");  // no trailing "/" given
  EXPECT_TRUE(walk.rootReadable);
  EXPECT_TRUE(walk.problems.empty());
  // Folders and files of one level are sorted together by name, without regard to case and with
  // digits read as numbers: a2, a10, b, Img2, img9, img10. Inside a2 the folder "deep" comes
  // before z.tif for the same reason.
  EXPECT_EQ(walk.pictures, (std::vector<std::string>{"Photos/a2/deep/er/w.jpeg", "Photos/a2/z.tif",
                                                     "Photos/a10/y.webp", "Photos/b/x.gif", "Photos/Img2.png",
                                                     "Photos/img9.JPG", "Photos/img10.jpg"}));
}

TEST(FolderWalker, SkipsHiddenFilesAndFolders) {
  ScratchFolder dir;
  for (const char* name : {"seen.jpg", ".hidden.jpg", ".thumbnails/t.jpg", "sub/.cache/c.jpg", "sub/s.jpg"})
    Touch(dir.Path() / name);
  // t.jpg and c.jpg have ordinary names; they are left out because a folder above them is hidden.
  EXPECT_EQ(WalkRelative(dir, dir.Folder()).pictures, (std::vector<std::string>{"seen.jpg", "sub/s.jpg"}));
}

TEST(FolderWalker, FollowsLinkedFoldersOnceAndNeverLoops) {
  ScratchFolder dir;
  Touch(dir.Path() / "lib/own/a.jpg");
  Touch(dir.Path() / "elsewhere/b.jpg");
  Touch(dir.Path() / "pic.jpg");
  fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "lib/link");    // followed
  // Both links lead to the same folder. "link" sorts before "link2", so b.jpg is expected under
  // "link" and not a second time.
  fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "lib/link2");   // same folder again
  // Followed blindly, this would give lib/own/up/own/up and so on without end.
  fs::create_directory_symlink(dir.Path() / "lib", dir.Path() / "lib/own/up");        // back up the tree
  fs::create_symlink(dir.Path() / "pic.jpg", dir.Path() / "lib/linked.jpg");          // linked file
  fs::create_symlink(dir.Path() / "gone.jpg", dir.Path() / "lib/dangling.jpg");       // points nowhere
  const WalkResult walk = WalkRelative(dir, dir.Folder() + "lib/");
  // linked.jpg stands before own/a.jpg, which shows again that files do not wait until the folders
  // are done.
  EXPECT_EQ(walk.pictures, (std::vector<std::string>{"lib/link/b.jpg", "lib/linked.jpg", "lib/own/a.jpg"}));
  EXPECT_EQ(walk.problems, std::vector<std::string>{"lib/dangling.jpg: a link to a file that does not exist"});
}

TEST(FolderWalker, NamesARootThatIsNoReadableFolder) {
  ScratchFolder dir;
  Touch(dir.Path() / "file.jpg");
  struct Case {
    std::string root;
    std::string problem;
  };
  // The roots are given without a trailing "/" but are named with one in the problem, even where
  // the root is a file.
  for (const Case& c : {Case{"missing", "missing/: no such folder"}, Case{"file.jpg", "file.jpg/: not a folder"}}) {
    const WalkResult walk = WalkRelative(dir, dir.Folder() + c.root);
    EXPECT_FALSE(walk.rootReadable) << c.root;
    EXPECT_TRUE(walk.pictures.empty()) << c.root;
    EXPECT_EQ(walk.problems, std::vector<std::string>{c.problem}) << c.root;
  }
}

TEST(FolderWalker, NamesASubFolderItCannotRead) {
  // The superuser is not held back by permission bits, so the locked folder would be read and the
  // expected problem would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  ScratchFolder dir;
  Touch(dir.Path() / "locked/a.jpg");
  Touch(dir.Path() / "open/b.jpg");
  fs::permissions(dir.Path() / "locked", fs::perms::none);
  const WalkResult walk = WalkRelative(dir, dir.Folder());
  // "locked" sorts before "open", so b.jpg also proves that the walk goes on after a folder it
  // could not read.
  EXPECT_EQ(walk.pictures, std::vector<std::string>{"open/b.jpg"});
  EXPECT_EQ(walk.problems, std::vector<std::string>{"locked/: no permission to read it"});
}

TEST(FolderWalker, StopsWhenAsked) {
  ScratchFolder dir;
  for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}) Touch(dir.Path() / name);
  std::atomic<bool> stop{false};
  FolderWalk walk;
  int seen = 0;
  walk.onPicture = [&](const std::string&, const std::string&) {
    // The flag goes up while the second of four pictures is being reported. The walk has to look
    // at it between two files of the same folder, or seen would reach 4.
    if (++seen == 2) stop = true;
  };
  walk.stop = &stop;
  // A stopped walk still returns true: the result speaks of the root being readable, not of the
  // list being complete.
  EXPECT_TRUE(WalkPictureFolder(dir.Folder(), walk));
  EXPECT_EQ(seen, 2);
}

TEST(FolderWalker, ListsEachNameOnceWhileTheFolderChanges) {
  ScratchFolder dir;
  for (int i = 0; i < 50; ++i) Touch(dir.Path() / "sub" / (std::to_string(i) + ".jpg"));
  std::atomic<bool> done{false};
  std::thread changer([&] {
    // Files appear, are renamed and vanish; folders come and go, until the walks are done.
    for (int round = 0; !done; ++round) {
      // Renaming a file away and back while the folder is being read can make the system list the
      // same name twice, and the walk must not pass that on.
      const fs::path file = dir.Path() / "sub" / (std::to_string(round % 50) + ".jpg");
      // With an error_code a failed rename is reported instead of thrown; an exception that left
      // the thread's function would end the whole test program.
      std::error_code error;
      fs::rename(file, dir.Path() / "sub" / "moving.jpg", error);
      fs::rename(dir.Path() / "sub" / "moving.jpg", file, error);
      Touch(dir.Path() / "new" / "n.jpg");
      fs::remove_all(dir.Path() / "new", error);
    }
  });
  for (int walk = 0; walk < 100; ++walk) {
    std::vector<std::string> pictures = WalkRelative(dir, dir.Folder()).pictures;
    // adjacent_find compares neighbours only, so equal paths must first be brought together. Which
    // pictures a walk finds depends on timing, so only repeats are checked.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::adjacent_find(pictures.begin(), pictures.end()), pictures.end());
  }
  // The flag has to be set before join, or the changer would loop on and join would never return.
  done = true;
  changer.join();
}

}  // namespace
}  // namespace tarnix

/*
 * Checks that pictures added as folder and name come back by index as whole paths, with an empty
 * folder and an empty name among them.
 */
#include "library/PicturePaths.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnix {
namespace {

TEST(PicturePaths, KeepsFoldersOnceAndGivesWholePathsBack) {
  PicturePaths paths;
  paths.Add("/p/a/", "1.jpg");
  paths.Add("/p/a/", "2.jpg");
  paths.Add("", "entry.jpg");
  paths.Add("/p/a/", "");  // an empty name is no special case
  paths.Add("/p/a/", "3.jpg");
  ASSERT_EQ(paths.Count(), 5u);
  EXPECT_EQ(paths.Path(0), "/p/a/1.jpg");
  EXPECT_EQ(paths.Path(1), "/p/a/2.jpg");
  EXPECT_EQ(paths.Path(2), "entry.jpg");
  // An entry without a folder must not take over the folder of the entries before it.
  EXPECT_EQ(paths.Folder(2), "");
  EXPECT_EQ(paths.Path(3), "/p/a/");
  EXPECT_EQ(paths.Name(4), "3.jpg");
  EXPECT_EQ(paths.Folder(4), "/p/a/");
}

}  // namespace
}  // namespace tarnix

/*
 * Checks the order in which names and paths are listed, by sorting mixed lists with the comparison
 * functions, and which file names count as pictures.
 */
#include "library/NaturalOrder.h"
#include "library/PictureNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarnix {
namespace {

TEST(NaturalOrder, SortsNamesAsPeopleCount) {
  // The two longest numbers are 2^64 - 1 and 2^64, so digits read into a 64-bit integer would
  // overflow and sort wrongly.
  std::vector<std::string> names = {"img10.jpg", "IMG1.jpg", "img9.jpg", "img009b.jpg", "img09.jpg",
                                    "img.jpg",   "a.jpg",    "B.jpg",    "img18446744073709551616.jpg",
                                    "img18446744073709551615.jpg"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // img09 and img9 have the same value, and the one with the leading zero comes first. img009b is
  // also a 9, but follows both because "b" sorts after ".".
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "B.jpg", "img.jpg", "IMG1.jpg", "img09.jpg", "img9.jpg",
                                             "img009b.jpg", "img10.jpg", "img18446744073709551615.jpg",
                                             "img18446744073709551616.jpg"}));
  // Equal by the natural rules, still a strict order.
  EXPECT_NE(NaturalLess("a.JPG", "a.jpg"), NaturalLess("a.jpg", "a.JPG"));
  // std::sort needs a strict order, in which nothing is less than itself.
  EXPECT_FALSE(NaturalLess("same", "same"));
}

TEST(NaturalOrder, ComparesPathsOneFolderLevelAtATime) {
  std::vector<std::string> paths = {"/p/a10/x.jpg", "/p/a 1/x.jpg", "/p/a2/x.jpg", "/p/a2.jpg", "/p/a2/b/y.jpg",
                                    "/p/a"};
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) { return NaturalPathLess(a, b); });
  // Comparing whole strings byte by byte would put /p/a2.jpg before /p/a2/, since "." is smaller
  // than "/". Level by level, "a2" is a shorter name than "a2.jpg" and comes first.
  EXPECT_EQ(paths, (std::vector<std::string>{"/p/a", "/p/a 1/x.jpg", "/p/a2/b/y.jpg", "/p/a2/x.jpg", "/p/a2.jpg",
                                             "/p/a10/x.jpg"}));
}

TEST(PictureNames, KnowsPictureExtensionsInAnyCase) {
  for (const char* name : {"a.jpg", "B.JPEG", "c.Png", "d.gif", "e.webp", "f.tiff", "g.bmp", "h.heic", "x.y.jpe", "i.SVG"})
    EXPECT_TRUE(HasPictureExtension(name)) << name;
  // ".jpg" has nothing before its dot and "a.jpg.part" ends in something else, so neither counts.
  for (const char* name : {"a.txt", "jpg", ".jpg", "a.jpg.part", "a.", "a.mp3"})
    EXPECT_FALSE(HasPictureExtension(name)) << name;
}

}  // namespace
}  // namespace tarnix

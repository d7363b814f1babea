/*
 * Checks that shuffled drawing shows every picture once per pass, even when pictures are added
 * midway or the program is restarted. ShuffleBag does the drawing, and KeptPass stores hashes of
 * the shown pictures in a file so that a later bag can leave them out. The random state is seeded
 * in each test, which makes failures repeatable.
 */
#include "library/ShuffleBag.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/base/ScratchFolder.h"
#include "toolkit/base/Random.h"

namespace tarnix {
namespace {

using testing::ScratchFolder;

TEST(ShuffleBag, NoPictureTwiceBeforeAllWereShownAlsoWhileTheLibraryGrows) {
  RandomStateScope seed(7);
  ShuffleBag bag;
  bag.Grow(3);
  std::set<size_t> pass;
  size_t last = 0;
  for (int draw = 0; draw < 6000; ++draw) {
    // The bag grows by 7 at every tenth draw, from 3 up to 206, so many growths fall in the middle
    // of a pass.
    if (draw % 10 == 0 && bag.Count() < 200) bag.Grow(bag.Count() + 7);  // the scan finds more
    const size_t picture = bag.Draw();
    ASSERT_LT(picture, bag.Count());
    if (bag.BeganPass()) {
      // The set still holds the pass just ended, so its size must equal the current count:
      // pictures added midway belong to the running pass. Only the very first draw begins a pass
      // with nothing before it.
      EXPECT_EQ(pass.size(), draw == 0 ? 0 : bag.Count()) << "a pass ended before every picture came";
      if (draw > 0) {
        EXPECT_NE(picture, last) << "a new pass opened with the picture shown last";
      }
      pass.clear();
    }
    EXPECT_TRUE(pass.insert(picture).second) << "picture " << picture << " came twice in one pass";
    last = picture;
  }
}

TEST(ShuffleBag, PassesDifferAndOnePictureComesEveryTime) {
  RandomStateScope seed(1);
  ShuffleBag bag;
  bag.Grow(50);
  std::vector<size_t> first, second;
  for (int i = 0; i < 50; ++i) first.push_back(bag.Draw());
  for (int i = 0; i < 50; ++i) second.push_back(bag.Draw());
  EXPECT_NE(first, second);

  ShuffleBag one;
  one.Grow(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.Draw(), 0u);
}

TEST(ShuffleBag, AKeptPassGoesOnInTheNextRun) {
  ScratchFolder dir;
  const std::string file = dir.Folder() + "bag";
  RandomStateScope seed(3);
  const auto hashOf = [](size_t picture) { return uint64_t(picture) * 1000003u + 17u; };

  std::set<size_t> firstRun;
  {
    // The inner block ends the first run: this object is gone before the file is altered and
    // opened again.
    KeptPass kept(file);
    EXPECT_TRUE(kept.Empty());
    ShuffleBag bag;
    bag.Grow(10);
    for (int i = 0; i < 6; ++i) {
      const size_t picture = bag.Draw();
      firstRun.insert(picture);
      EXPECT_TRUE(kept.Record(hashOf(picture), bag.BeganPass()));
    }
  }
  // A show killed while writing leaves half a record; it is ignored.
  testing::WriteBytes(file, testing::ReadBytes(file) + "abc");

  KeptPass kept(file);
  ShuffleBag bag;
  // Pictures the file already knows are left out of this pass, so 4 of the 10 remain to be drawn.
  bag.Grow(10, [&](size_t picture) { return kept.Shown(hashOf(picture)); });
  std::set<size_t> secondRun;
  for (int i = 0; i < 4; ++i) {
    const size_t picture = bag.Draw();
    EXPECT_FALSE(bag.BeganPass());
    EXPECT_EQ(firstRun.count(picture), 0u) << picture << " came again before the pass ended";
    secondRun.insert(picture);
    kept.Record(hashOf(picture), bag.BeganPass());
  }
  EXPECT_EQ(firstRun.size() + secondRun.size(), 10u);
  // The file holds hashes while the bag works with indexes, so the last picture's index is found
  // by hashing all ten.
  const uint64_t last = *kept.Last();
  for (size_t i = 0; i < 10; ++i)
    if (hashOf(i) == last) bag.SetLast(i);
  // The next draw begins a new pass and does not open with the picture shown last.
  const size_t next = bag.Draw();
  EXPECT_TRUE(bag.BeganPass());
  EXPECT_NE(hashOf(next), last);
}

}  // namespace
}  // namespace tarnix

// Thumbnails made on the worker: fitted into their square, in the order asked, each path once,
// and files that cannot be shown reported with the reason.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/gfx/Picture.h"
#include "tools/maker/ThumbnailQueue.h"

namespace tarnix {
namespace {

class ThumbnailQueueTest : public testing::MakerFixture {};

TEST_F(ThumbnailQueueTest, FitsEachPictureIntoItsSquare) {
  Jpeg("wide.jpg", 0x3060C0, 400, 100);
  Jpeg("tall.jpg", 0x3060C0, 50, 300);
  Jpeg("small.jpg", 0x3060C0, 20, 10);
  struct Case {
    const char* name;
    int32_t width, height;
  };
  for (const Case& c : {Case{"wide.jpg", 64, 16}, Case{"tall.jpg", 11, 64}, Case{"small.jpg", 20, 10}}) {
    const Bitmap thumbnail = MakeThumbnail(P(c.name), 64);
    EXPECT_EQ(thumbnail.Width(), c.width) << c.name;
    EXPECT_EQ(thumbnail.Height(), c.height) << c.name;
    // The colour survives the reduction (a colour 0xBBGGRR; rows hold B, G, R).
    const uint8_t* pixel = thumbnail.Row(thumbnail.Height() / 2) + 3 * (thumbnail.Width() / 2);
    EXPECT_NEAR(pixel[0], 0x30, 12) << c.name;
    EXPECT_NEAR(pixel[2], 0xC0, 12) << c.name;
  }
  EXPECT_THROW(MakeThumbnail(P("in/pics/broken.jpg"), 64), TGraphicError);
  EXPECT_THROW(MakeThumbnail(P("missing.jpg"), 64), TGraphicError);
}

TEST_F(ThumbnailQueueTest, MakesEachRequestOnceInOrderAndSaysWhyAFileFails) {
  std::atomic<int> told = 0;
  ThumbnailQueue queue(32, [&] { ++told; });
  const std::vector<std::string> paths = {P("in/pics/a9.jpg"), P("in/pics/broken.jpg"), P("in/pics/b.jpg")};
  for (const std::string& path : paths) queue.Request(path);
  queue.Request(paths[0]);  // asked for again while queued or made: nothing new
  queue.WaitIdle();
  EXPECT_EQ(queue.Pending(), 3u);  // made, not taken yet
  const std::vector<Thumbnail> ready = queue.TakeReady();
  ASSERT_EQ(ready.size(), 3u);
  EXPECT_EQ(told.load(), 3);
  for (size_t i = 0; i < ready.size(); ++i) EXPECT_EQ(ready[i].path, paths[i]);
  EXPECT_FALSE(ready[0].bitmap.Empty());
  EXPECT_TRUE(ready[0].error.empty());
  EXPECT_TRUE(ready[1].bitmap.Empty());
  EXPECT_FALSE(ready[1].error.empty());
  EXPECT_EQ(ready[1].error.find(paths[1]), std::string::npos) << "the list names the file already: " << ready[1].error;
  EXPECT_TRUE(queue.TakeReady().empty());
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(ThumbnailQueueTest, EndsWithoutFinishingALongQueue) {
  std::vector<std::string> paths;
  for (int i = 0; i < 500; ++i) paths.push_back(P("in/pics/a9.jpg") + std::string(size_t(i), '/'));
  ThumbnailQueue queue(32, {});
  for (const std::string& path : paths) queue.Request(path);
  // Destroyed with most of the queue left: the worker stops after the picture in hand.
}

}  // namespace
}  // namespace tarnix

// Thumbnails made on the workers: fitted into their square, from the camera's embedded thumbnail
// when that one will do, started in the order asked, each path once, and files that cannot be
// shown reported with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "tests/fixtures/PictureFixtures.h"
#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/gfx/Canvas.h"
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

TEST_F(ThumbnailQueueTest, ShowsACameraPhotographFromItsEmbeddedThumbnailWhenThatOneWillDo) {
  // The photograph is blue and its thumbnails red, so that the thumbnail made tells which was used.
  const TColor photo = RGB(30, 30, 200), embedded = RGB(200, 30, 30);
  Bitmap padded(160, 120, RGB(0, 0, 0));  // 4:3 with black bars around a 3:2 picture
  FillRect(padded, {0, 6, 160, 113}, embedded);
  const std::string whole = testing::JpegBytes(Bitmap(150, 100, embedded));
  const struct {
    const char* what;
    std::string thumbnail;
    int orientation;
    TColor shown;
  } cases[] = {
      {"of the same proportions", whole, 0, embedded},
      {"turned a quarter", whole, 6, embedded},
      {"padded with bars", testing::JpegBytes(padded), 0, embedded},
      {"of other proportions", testing::JpegBytes(Bitmap(160, 120, embedded)), 0, photo},
      {"too small", testing::JpegBytes(Bitmap(48, 32, embedded)), 0, photo},
      {"cut short", whole.substr(0, whole.size() / 2), 0, photo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteJpegWithThumbnail(P("camera.jpg"), Bitmap(600, 400, photo), c.thumbnail, c.orientation);
    const Bitmap thumbnail = MakeThumbnail(P("camera.jpg"), 64);
    // The same size whichever was used: that of the upright photograph fitted.
    EXPECT_EQ(thumbnail.Width(), c.orientation == 6 ? 43 : 64);
    EXPECT_EQ(thumbnail.Height(), c.orientation == 6 ? 64 : 43);
    for (int32_t y : {0, thumbnail.Height() / 2, thumbnail.Height() - 1}) {
      const uint8_t* pixel = thumbnail.Row(y) + 3 * (thumbnail.Width() / 2);
      EXPECT_NEAR(pixel[0], GetBValue(c.shown), 60) << "row " << y;
      EXPECT_NEAR(pixel[2], GetRValue(c.shown), 60) << "row " << y;
    }
  }
}

TEST_F(ThumbnailQueueTest, MakesEachRequestOnceAndSaysWhyAFileFails) {
  std::atomic<int> told = 0;
  ThumbnailQueue queue(32, [&] { ++told; });
  const std::vector<std::string> paths = {P("in/pics/a9.jpg"), P("in/pics/broken.jpg"), P("in/pics/b.jpg")};
  for (const std::string& path : paths) queue.Request(path);
  queue.Request(paths[0]);  // asked for again while queued or made: nothing new
  queue.WaitIdle();
  EXPECT_EQ(queue.Pending(), 3u);  // made, not taken yet
  std::map<std::string, Thumbnail> ready;
  for (Thumbnail& thumbnail : queue.TakeReady()) EXPECT_TRUE(ready.emplace(thumbnail.path, std::move(thumbnail)).second);
  ASSERT_EQ(ready.size(), 3u);
  EXPECT_EQ(told.load(), 3);
  for (const std::string& path : paths) ASSERT_TRUE(ready.count(path)) << path;
  EXPECT_FALSE(ready[paths[0]].bitmap.Empty());
  EXPECT_TRUE(ready[paths[0]].error.empty());
  EXPECT_TRUE(ready[paths[1]].bitmap.Empty());
  EXPECT_FALSE(ready[paths[1]].error.empty());
  EXPECT_EQ(ready[paths[1]].error.find(paths[1]), std::string::npos) << "the list names the file already: " << ready[paths[1]].error;
  EXPECT_TRUE(queue.TakeReady().empty());
  EXPECT_EQ(queue.Pending(), 0u);
}

// A maker the test drives: each request waits, once started, until the test lets it finish.
class DrivenMaker {
 public:
  Bitmap Make(const std::string& path, int32_t) {
    std::unique_lock lock(mutex_);
    started_.push_back(path);
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_.count(path) > 0; });
    return Bitmap(1, 1);
  }
  // The requests started so far, once `count` have (a limit only ends a failing test).
  std::vector<std::string> Started(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return started_.size() >= count; });
    return started_;
  }
  void Release(const std::string& path) {
    std::lock_guard lock(mutex_);
    released_.insert(path);
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> started_;
  std::set<std::string> released_;
};

TEST_F(ThumbnailQueueTest, SeveralWorkersStartTheRequestsInTheOrderAskedAndMakeEachOnce) {
  DrivenMaker maker;
  std::atomic<int> told = 0;
  ThumbnailQueue queue(32, [&] { ++told; }, 3, [&](const std::string& path, int32_t size) { return maker.Make(path, size); });
  const std::vector<std::string> paths = {"p0", "p1", "p2", "p3", "p4", "p5", "p6"};
  for (const std::string& path : paths) queue.Request(path);
  for (const std::string& path : paths) queue.Request(path);
  // Three at once, the first three asked for.
  std::vector<std::string> started = maker.Started(3);
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(std::set<std::string>(started.begin(), started.end()), (std::set<std::string>{"p0", "p1", "p2"}));
  EXPECT_EQ(queue.Pending(), 7u);
  // A worker set free takes the next request asked for, whichever it finished.
  for (const auto& [free, next] : {std::pair{"p1", "p3"}, {"p3", "p4"}, {"p0", "p5"}}) {
    maker.Release(free);
    started = maker.Started(started.size() + 1);
    EXPECT_EQ(started.back(), next) << "after " << free;
  }
  std::vector<Thumbnail> ready = queue.TakeReady();
  ASSERT_EQ(ready.size(), 3u);  // in the order they finished
  EXPECT_EQ(ready[0].path, "p1");
  EXPECT_EQ(ready[1].path, "p3");
  EXPECT_EQ(ready[2].path, "p0");
  for (const std::string& path : paths) maker.Release(path);
  queue.WaitIdle();
  for (Thumbnail& thumbnail : queue.TakeReady()) ready.push_back(std::move(thumbnail));
  std::vector<std::string> made;
  for (const Thumbnail& thumbnail : ready) made.push_back(thumbnail.path);
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, paths);
  EXPECT_EQ(maker.Started(paths.size()).size(), paths.size());
  EXPECT_EQ(told.load(), 7);
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(ThumbnailQueueTest, EndsWithoutFinishingALongQueue) {
  std::vector<std::string> paths;
  // Five hundred names of one picture that can be decoded ("in/pics/./a9.jpg", "in/pics/././a9.jpg", ...).
  std::string folder = P("in/pics/");
  for (int i = 0; i < 500; ++i) paths.push_back((folder += "./") + "a9.jpg");
  ThumbnailQueue queue(32, {});
  for (const std::string& path : paths) queue.Request(path);
  // Destroyed with most of the queue left: the worker stops after the picture in hand.
}

}  // namespace
}  // namespace tarnix

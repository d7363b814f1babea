#include "toolkit/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {
namespace {
using testing::PixelAt;
using testing::SetPixel;

TEST(Bitmap, RowsAreBgrPaddedToFourBytes) {
  const struct {
    int32_t w;
    size_t stride;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {1920, 5760}};
  for (auto c : cases) EXPECT_EQ(Bitmap(c.w, 2).Stride(), c.stride) << c.w;
  Bitmap b(2, 2, RGB(10, 20, 30));
  EXPECT_EQ(b.Row(1)[0], 30);  // blue first
  EXPECT_EQ(b.Row(1)[1], 20);
  EXPECT_EQ(b.Row(1)[2], 10);
  EXPECT_EQ(b.Row(1) - b.Row(0), ptrdiff_t(b.Stride()));
}

TEST(Bitmap, SetSizeKeepsOverlapAndFillsAdditions) {
  Bitmap b = testing::Numbered(5, 4);
  const Bitmap before = b;
  b.SetSize(7, 6, RGB(1, 2, 3));  // wider rows: every kept row moves
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 7; ++x)
      EXPECT_EQ(PixelAt(b, x, y), x < 5 && y < 4 ? PixelAt(before, x, y) : RGB(1, 2, 3)) << x << "," << y;
  b.SetSize(2, 3, 0);  // narrower rows
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(PixelAt(b, x, y), PixelAt(before, x, y));
  b.SetSize(6, 2, RGB(9, 9, 9));
  EXPECT_EQ(PixelAt(b, 1, 1), PixelAt(before, 1, 1));
  EXPECT_EQ(PixelAt(b, 5, 1), RGB(9, 9, 9));
}

// For a caller that writes every pixel: the overlap is kept as SetSize keeps it, and the bytes
// no pixel owns are cleared, also where the memory held pixels before.
TEST(Bitmap, SetSizeForOverwriteKeepsTheOverlapAndClearsPadding) {
  Bitmap b = testing::Numbered(8, 4);  // 24-byte rows without padding, every byte numbered
  const Bitmap before = b;
  b.SetSizeForOverwrite(3, 4);         // 9 bytes of pixels in 12-byte rows
  ASSERT_EQ(b.Stride(), 12u);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(b, x, y), PixelAt(before, x, y)) << x << "," << y;
    for (size_t i = 9; i < 12; ++i) EXPECT_EQ(b.Row(y)[i], 0) << y;
  }
  for (size_t i = 0; i < Bitmap::kTailSlack; ++i) EXPECT_EQ(b.Row(3)[12 + i], 0);
}

TEST(Bitmap, SetSizeReusesHeldMemory) {
  Bitmap b(64, 64);
  const uint8_t* held = b.Row(0);
  b.SetSize(16, 16, 0);
  b.SetSize(60, 60, 0);
  EXPECT_EQ(b.Row(0), held);
  Bitmap c(8, 8);
  c = b;
  Bitmap d(64, 64);
  const uint8_t* dHeld = d.Row(0);
  d = c;
  EXPECT_EQ(d.Row(0), dHeld);
  EXPECT_EQ(PixelAt(d, 59, 59), PixelAt(b, 59, 59));
}

// Frame-sized pixels live in mappings of their own (small ones on the heap): growing across
// that line, copying, moving and shrinking keep every pixel, up to the last byte of slack.
TEST(Bitmap, FrameSizedPixelsSurviveGrowingCopyingAndMoving) {
  Bitmap b = testing::Numbered(5, 4);
  const Bitmap small = b;
  b.SetSize(1920, 1080, RGB(7, 8, 9));
  EXPECT_EQ(PixelAt(b, 4, 3), PixelAt(small, 4, 3));
  EXPECT_EQ(PixelAt(b, 1919, 1079), RGB(7, 8, 9));
  SetPixel(b, 1919, 1079, RGB(1, 2, 3));
  b.Row(1079)[1920 * 3 + Bitmap::kTailSlack - 1] = 0;  // the slack is ours to read and write
  Bitmap copy = b;
  Bitmap moved = std::move(b);
  EXPECT_EQ(PixelAt(copy, 1919, 1079), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(moved, 4, 3), PixelAt(small, 4, 3));
  moved.SetSize(3840, 2160, RGB(4, 5, 6));
  EXPECT_EQ(PixelAt(moved, 1919, 1079), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(moved, 3839, 2159), RGB(4, 5, 6));
  moved.SetSize(3, 3, 0);
  EXPECT_EQ(PixelAt(moved, 2, 2), PixelAt(small, 2, 2));
  copy = moved;
  EXPECT_EQ(copy.Width(), 3);
}

TEST(Bitmap, EmptyAndDegenerateSizes) {
  Bitmap b(0, 10);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  b.SetSize(-5, 3, 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_TRUE(Bitmap().Empty());
}

TEST(Bitmap, IdentityIsUniquePerBuffer) {
  Bitmap a(4, 4), b(4, 4);
  EXPECT_NE(a.Id(), b.Id());
  const uint64_t id = a.Id();
  Bitmap copy(a);
  EXPECT_NE(copy.Id(), id);
  a.SetSize(5, 5, 0);
  EXPECT_NE(a.Id(), id);
  const uint64_t moving = a.Id();
  Bitmap moved(std::move(a));
  EXPECT_EQ(moved.Id(), moving);  // the same buffer
  EXPECT_NE(a.Id(), moving);
  EXPECT_TRUE(a.Empty());
}

TEST(Bitmap, LockIsReentrantAndTryLockSeesOtherThreads) {
  Bitmap b(2, 2);
  b.Lock();
  EXPECT_TRUE(b.TryLock());  // the owner may take it again
  b.Unlock();
  bool other = true;
  std::thread([&] { other = b.TryLock(); }).join();
  EXPECT_FALSE(other);
  b.Unlock();
  std::thread([&] {
    other = b.TryLock();
    if (other) b.Unlock();
  }).join();
  EXPECT_TRUE(other);
  {
    CanvasLock lock(b);
    std::thread([&] { other = b.TryLock(); }).join();
    EXPECT_FALSE(other);
  }
}

TEST(Bitmap, ClipSelectionIsACopyAndCopiesCarryNoClip) {
  Bitmap b(10, 10);
  {
    Region r = Region::FromRect({1, 1, 3, 3});
    ClipScope scope(b, r);
    r.Offset(5, 5);
    ASSERT_NE(b.Clip(), nullptr);
    EXPECT_EQ(b.Clip()->Bounds(), (Rect{1, 1, 3, 3}));
    EXPECT_EQ(Bitmap(b).Clip(), nullptr);
  }
  EXPECT_EQ(b.Clip(), nullptr);
}

}  // namespace
}  // namespace tarnix

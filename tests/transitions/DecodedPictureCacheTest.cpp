/*
 * Exercises the cache of decoded pictures with small bitmaps of one solid colour, and the stamp
 * that ties a picture to one state of its file. The cache tests put pictures in with Keep under a
 * request and a stamp, then ask Holds or Find what is still there. Bounds are multiples of the
 * smallest picture's bytes, so evictions can be counted by hand. The last test leaves the cache
 * aside and stamps a real temporary file.
 */
#include "transitions/DecodedPictureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {
namespace {

constexpr int32_t kSide = 16;

// A picture `wide` times as wide as the smallest of these.
DecodedPicture Decoded(TColor colour, int32_t wide = 1) {
  DecodedPicture decoded;
  decoded.Picture.Assign(Bitmap(kSide * wide, kSide, colour));
  // Four times the decoded size, so a test can tell Own from the dimensions of the bitmap.
  decoded.Own = {kSide * wide * 4, kSide * 4};
  decoded.Loaded = true;
  return decoded;
}
// Goes by the stride, so any row padding counts too; the sums must match cache.Bytes() exactly.
size_t BytesOf(int32_t wide = 1) { return Bitmap(kSide * wide, kSide).Stride() * size_t(kSide); }
DecodeRequest Request(const std::string& file) { return {file, 1024, 768, false, false, 0x102030}; }
// At this magnitude neighbouring doubles lie 256 apart, so the tests that add one nanosecond would
// fail if times were compared as floating point.
const FileStamp kStamp{5000, 1700000000123456789};

// One pixel is enough because the pictures are of one colour. Rows hold blue first, hence the
// reversed indices.
TColor First(const DecodedPicture& decoded) {
  const uint8_t* p = decoded.Picture.GetBitmap().Row(0);
  return RGB(p[2], p[1], p[0]);
}

TEST(DecodedPictureCache, APictureIsFoundOnlyForTheSameRequestAndTheSameFile) {
  DecodedPictureCache cache(BytesOf() * 4);
  cache.Keep(Request("a.webp"), kStamp, Decoded(0x00FF00));
  const std::optional<DecodedPicture> found = cache.Find(Request("a.webp"), kStamp);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->Loaded);
  EXPECT_EQ(found->Own.Width, kSide * 4);
  EXPECT_EQ(found->Own.Height, kSide * 4);
  EXPECT_EQ(First(*found), 0x00FF00);
  EXPECT_TRUE(cache.Holds(Request("a.webp"), kStamp));

  // Each entry changes a single part of a key that is known to hit, so a miss can only come from
  // that part.
  const struct {
    const char* differs;
    std::function<void(DecodeRequest&, FileStamp&)> change;
  } cases[] = {
      {"the file", [](DecodeRequest& r, FileStamp&) { r.File = "b.webp"; }},
      {"the wanted width", [](DecodeRequest& r, FileStamp&) { r.WantWidth = 800; }},
      {"the wanted height", [](DecodeRequest& r, FileStamp&) { r.WantHeight = 600; }},
      {"cover", [](DecodeRequest& r, FileStamp&) { r.Cover = true; }},
      {"enlargement of drawings", [](DecodeRequest& r, FileStamp&) { r.EnlargeDrawing = true; }},
      {"the flattening colour", [](DecodeRequest& r, FileStamp&) { r.Backdrop = 0x102031; }},
      {"the file's size", [](DecodeRequest&, FileStamp& s) { s.Size += 1; }},
      {"the file's time", [](DecodeRequest&, FileStamp& s) { s.ModifiedNs += 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.differs);
    DecodeRequest request = Request("a.webp");
    FileStamp stamp = kStamp;
    c.change(request, stamp);
    EXPECT_FALSE(cache.Holds(request, stamp));
    EXPECT_FALSE(cache.Find(request, stamp));
  }
}

// The copy handed out is the caller's: using it up leaves the kept picture whole.
TEST(DecodedPictureCache, WhatIsFoundIsACopy) {
  DecodedPictureCache cache(BytesOf() * 4);
  cache.Keep(Request("a.webp"), kStamp, Decoded(0x00FF00));
  std::optional<DecodedPicture> first = cache.Find(Request("a.webp"), kStamp);
  Picture taken;
  // Moves the pixels out of the first result; a cache that had handed out its own picture would
  // now be left with an emptied one.
  taken.Assign(std::move(first->Picture));
  const std::optional<DecodedPicture> second = cache.Find(Request("a.webp"), kStamp);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Picture.Width(), kSide);
  EXPECT_EQ(First(*second), 0x00FF00);
}

TEST(DecodedPictureCache, TheLeastRecentlyUsedGoesFirstToStayWithinTheBound) {
  DecodedPictureCache cache(BytesOf() * 3);
  cache.Keep(Request("a"), kStamp, Decoded(0x0000AA));
  cache.Keep(Request("b"), kStamp, Decoded(0x0000BB));
  cache.Keep(Request("c"), kStamp, Decoded(0x0000CC));
  ASSERT_TRUE(cache.Find(Request("a"), kStamp));  // a is now used after b and c
  // Three pictures fill the bound and the Find above made the order b, c, a, so a fourth pushes
  // out b alone.
  cache.Keep(Request("d"), kStamp, Decoded(0x0000DD));
  EXPECT_FALSE(cache.Holds(Request("b"), kStamp));
  for (const char* kept : {"a", "c", "d"}) EXPECT_TRUE(cache.Holds(Request(kept), kStamp)) << kept;
  EXPECT_EQ(cache.Bytes(), BytesOf() * 3);

  // A picture of twice the size makes room for itself: c and a, the least recently used, go.
  cache.Keep(Request("e"), kStamp, Decoded(0x0000EE, 2));
  EXPECT_FALSE(cache.Holds(Request("c"), kStamp));
  EXPECT_FALSE(cache.Holds(Request("a"), kStamp));
  EXPECT_TRUE(cache.Holds(Request("d"), kStamp));
  EXPECT_TRUE(cache.Holds(Request("e"), kStamp));
  // One unit for d and two for e: the bound of three is reached exactly.
  EXPECT_EQ(cache.Bytes(), BytesOf() + BytesOf(2));

  // Lowering the bound evicts at once, without waiting for the next Keep.
  cache.SetBound(0);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_FALSE(cache.Holds(Request("d"), kStamp));
}

TEST(DecodedPictureCache, KeepsNeitherAPictureLargerThanTheBoundNorAFailedOne) {
  DecodedPictureCache cache(BytesOf() * 3);
  cache.Keep(Request("a"), kStamp, Decoded(0x0000AA));
  // Four units against a bound of three: it must be refused before anything is evicted for it.
  cache.Keep(Request("huge"), kStamp, Decoded(0x0000BB, 4));
  // One unit for a plus two here equals the bound, which is still allowed.
  cache.Keep(Request("fits"), kStamp, Decoded(0x0000BB, 2));
  EXPECT_FALSE(cache.Holds(Request("huge"), kStamp));
  // The picture that did not fit took nothing out.
  EXPECT_TRUE(cache.Holds(Request("a"), kStamp));
  EXPECT_TRUE(cache.Holds(Request("fits"), kStamp));
  DecodedPicture missing;  // a JPEG that does not exist
  cache.Keep(Request("missing.jpg"), kStamp, missing);
  EXPECT_FALSE(cache.Holds(Request("missing.jpg"), kStamp));
  EXPECT_EQ(cache.Bytes(), BytesOf() * 3);
}

// The file changed on disk: the picture of its former content is of no more use.
TEST(DecodedPictureCache, ThePictureOfAFileChangedOnDiskIsReplaced) {
  DecodedPictureCache cache(BytesOf() * 3);
  cache.Keep(Request("a"), kStamp, Decoded(0x0000AA));
  // Same size, one nanosecond later: the time alone must mark the file as changed.
  const FileStamp changed{kStamp.Size, kStamp.ModifiedNs + 1};
  cache.Keep(Request("a"), changed, Decoded(0x0000BB));
  EXPECT_FALSE(cache.Holds(Request("a"), kStamp));
  ASSERT_TRUE(cache.Holds(Request("a"), changed));
  EXPECT_EQ(First(*cache.Find(Request("a"), changed)), 0x0000BB);
  // There was room for three, so the former picture left because it was replaced, not for lack of
  // space.
  EXPECT_EQ(cache.Bytes(), BytesOf());
}

TEST(DecodedPictureCache, AFileIsStampedWithItsSizeAndModificationTime) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() /
                        ("tarnix-stamp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The temporary stream closes at the end of this statement, so the bytes are written before size
  // and time are read.
  std::ofstream(file) << "twelve bytes";
  const fs::file_time_type time = fs::last_write_time(file);
  const std::optional<FileStamp> stamp = StampOf(file.string());
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->Size, 12);
  // Not a whole number of microseconds, so a stamp cut to microseconds would show a difference of
  // 1000 or 2000.
  fs::last_write_time(file, time + std::chrono::nanoseconds(1500));
  const std::optional<FileStamp> later = StampOf(file.string());
  ASSERT_TRUE(later);
  EXPECT_EQ(later->ModifiedNs - stamp->ModifiedNs, 1500);
  fs::remove(file);
  EXPECT_FALSE(StampOf(file.string()));
}

}  // namespace
}  // namespace tarnix

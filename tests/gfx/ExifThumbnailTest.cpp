// The thumbnail a camera embeds stands for its photograph only when it is large enough and of the
// photograph's proportions once the bars it is padded with are cut off; it is turned upright as
// the photograph is.
#include "toolkit/gfx/ExifThumbnail.h"

#include <gtest/gtest.h>

#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {
namespace {

using testing::FixturePath;
using testing::JpegBytes;
using testing::WriteJpegWithThumbnail;

// The photograph is blue, its thumbnails red, so that a test tells which one it sees.
const TColor kPhoto = RGB(30, 30, 200), kThumbnail = RGB(200, 30, 30);

// A red thumbnail of `width` x `height` with black bars of `top` and `bottom` rows.
Bitmap Padded(int32_t width, int32_t height, int32_t top, int32_t bottom) {
  Bitmap thumbnail(width, height, RGB(0, 0, 0));
  FillRect(thumbnail, {0, top, width, height - bottom}, kThumbnail);
  return thumbnail;
}

// Whether the row's middle pixel is near the colour (the encoder softens the picture's edge rows).
bool Shows(const Bitmap& b, int32_t y, TColor colour) {
  const uint8_t* p = b.Row(y) + size_t(b.Width() / 2) * 3;
  return std::abs(p[0] - int(GetBValue(colour))) < 60 && std::abs(p[1] - int(GetGValue(colour))) < 60 &&
         std::abs(p[2] - int(GetRValue(colour))) < 60;
}

Bitmap Read(const std::string& path, PictureSize shown) {
  const std::optional<JpegHeader> header = ReadJpegHeader(path);
  if (!header) throw std::runtime_error("no JPEG header in " + path);
  return ExifThumbnail(*header, shown, path);
}

TEST(ExifThumbnail, StandsForThePhotographWhenLargeEnoughAndOfItsProportions) {
  const struct {
    const char* what;
    Bitmap thumbnail;
    int32_t width, height;  // of the thumbnail used; 0 when it is not used
  } cases[] = {
      {"of the same proportions", Bitmap(150, 100, kThumbnail), 150, 100},
      {"a pixel off by rounding", Bitmap(160, 106, kThumbnail), 160, 106},
      // A 4:3 thumbnail of a 3:2 photograph, padded as cameras do; the bars cut off.
      {"padded with bars", Padded(160, 120, 6, 7), 160, 107},
      {"padded with bars of another split", Padded(160, 120, 7, 6), 160, 107},
      {"of other proportions", Bitmap(160, 120, kThumbnail), 0, 0},
      {"padded to other proportions", Padded(160, 120, 20, 20), 0, 0},
      {"smaller than shown", Bitmap(48, 32, kThumbnail), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = FixturePath("photo.jpg");
    WriteJpegWithThumbnail(path, Bitmap(600, 400, kPhoto), JpegBytes(c.thumbnail));
    const Bitmap used = Read(path, {64, 43});
    EXPECT_EQ(used.Width(), c.width);
    EXPECT_EQ(used.Height(), c.height);
    if (used.Empty()) continue;
    // Nothing of the bars is left along the edges.
    EXPECT_TRUE(Shows(used, 0, kThumbnail));
    EXPECT_TRUE(Shows(used, used.Height() / 2, kThumbnail));
    EXPECT_TRUE(Shows(used, used.Height() - 1, kThumbnail));
  }
  const std::string plain = FixturePath("plain.jpg");
  testing::WriteJpeg(plain, Bitmap(600, 400, kPhoto));
  EXPECT_TRUE(Read(plain, {64, 43}).Empty());
}

TEST(ExifThumbnail, TurnsUprightByThePhotographsOrientation) {
  // Stored left half red, right half green: turned a quarter clockwise, red is on top.
  Bitmap halves(150, 100, kThumbnail);
  FillRect(halves, {75, 0, 150, 100}, RGB(30, 200, 30));
  const std::string path = FixturePath("turned.jpg");
  WriteJpegWithThumbnail(path, Bitmap(600, 400, kPhoto), JpegBytes(halves), 6);
  const Bitmap used = Read(path, {100, 150});
  ASSERT_EQ(used.Width(), 100);
  ASSERT_EQ(used.Height(), 150);
  EXPECT_TRUE(Shows(used, 10, kThumbnail));
  EXPECT_TRUE(Shows(used, 140, RGB(30, 200, 30)));
  // Large enough only as the upright photograph is shown.
  EXPECT_TRUE(Read(path, {104, 156}).Empty());
}

TEST(ExifThumbnail, OneThatDoesNotDecodeIsRefusedNamingTheFile) {
  const std::string whole = JpegBytes(Bitmap(150, 100, kThumbnail));
  for (const std::string& broken : {whole.substr(0, whole.size() / 2), std::string("not a picture at all")}) {
    const std::string path = FixturePath("broken.jpg");
    WriteJpegWithThumbnail(path, Bitmap(600, 400, kPhoto), broken);
    try {
      Read(path, {64, 43});
      ADD_FAILURE() << "a broken thumbnail was used";
    } catch (const TGraphicError& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tarnix

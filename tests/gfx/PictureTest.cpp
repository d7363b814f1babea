/*
 * Checks how a picture holds its bitmap, its optional alpha and its change callback, and how it is
 * blended onto a bitmap. The callback counter runs through whole tests, so each expected count
 * depends on all the calls before it. Drawing and flattening use the same colours and alpha
 * values, which ties their rounding together.
 */
#include "toolkit/gfx/Picture.h"

#include <gtest/gtest.h>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {
namespace {
using testing::PixelAt;

TEST(Picture, AssignCopyClearAndChangeCallback) {
  Picture p;
  int changes = 0;
  p.SetOnChange([&] { ++changes; });
  EXPECT_FALSE(p.HasGraphic());
  p.Assign(Bitmap(3, 2, RGB(1, 2, 3)));
  EXPECT_TRUE(p.HasGraphic());
  EXPECT_EQ(p.Width(), 3);
  Picture q(p);  // copies the picture, not the callback
  q.Clear();
  // Only the assignment to p has counted; clearing the copy reaches neither p's callback nor its
  // bitmap.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(p.HasGraphic());
  q.Assign(p);
  EXPECT_EQ(PixelAt(q.GetBitmap(), 2, 1), RGB(1, 2, 3));
  p = q;
  // Assigning over p keeps p's own callback and fires it once.
  EXPECT_EQ(changes, 2);
  p.Clear();
  EXPECT_FALSE(p.HasGraphic());
  EXPECT_EQ(changes, 3);
  // Alpha needs one byte per pixel: a 2 x 2 bitmap wants 4 and gets 3.
  EXPECT_THROW(p.Assign(Bitmap(2, 2), std::vector<uint8_t>(3)), std::invalid_argument);
}

TEST(Picture, DrawPictureCompositesAlphaAndHonoursClip) {
  Picture p;
  p.Assign(Bitmap(3, 1, RGB(200, 100, 0)), std::vector<uint8_t>{255, 128, 0});
  Bitmap dst(4, 1, RGB(0, 100, 200));
  DrawPicture(dst, 1, 0, p);
  EXPECT_EQ(PixelAt(dst, 0, 0), RGB(0, 100, 200));
  EXPECT_EQ(PixelAt(dst, 1, 0), RGB(200, 100, 0));
  EXPECT_EQ(PixelAt(dst, 2, 0), RGB(100, 100, 100));  // (200*128 + 0*127 + 127) / 255 = 100
  EXPECT_EQ(PixelAt(dst, 3, 0), RGB(0, 100, 200));
  Bitmap clipped(3, 1, 0);
  // The clip leaves only column 1 open, so the fully opaque pixel at column 0 must not arrive.
  ClipScope clip(clipped, Region::FromRect({1, 0, 2, 1}));
  DrawPicture(clipped, 0, 0, p);
  EXPECT_EQ(PixelAt(clipped, 0, 0), 0u);
  // Half blended over black: (200*128 + 127) / 255 = 100 and (100*128 + 127) / 255 = 50, both
  // rounded down.
  EXPECT_EQ(PixelAt(clipped, 1, 0), RGB(100, 50, 0));
  Picture opaque;
  opaque.Assign(Bitmap(1, 1, RGB(9, 9, 9)));
  DrawPicture(dst, 0, 0, opaque);
  EXPECT_EQ(PixelAt(dst, 0, 0), RGB(9, 9, 9));
  DrawPicture(dst, 0, 0, Picture());  // nothing to draw
}

TEST(Picture, FlattenCompositesAlphaOverAColourInPlace) {
  Picture p;
  int changes = 0;
  p.SetOnChange([&] { ++changes; });
  p.Assign(Bitmap(3, 1, RGB(200, 100, 0)), std::vector<uint8_t>{255, 128, 0});
  p.Flatten(RGB(0, 100, 200));
  EXPECT_FALSE(p.HasAlpha());
  EXPECT_EQ(PixelAt(p.GetBitmap(), 0, 0), RGB(200, 100, 0));
  EXPECT_EQ(PixelAt(p.GetBitmap(), 1, 0), RGB(100, 100, 100));  // as DrawPicture composites
  EXPECT_EQ(PixelAt(p.GetBitmap(), 2, 0), RGB(0, 100, 200));
  p.Flatten(RGB(9, 9, 9));  // opaque already: kept
  EXPECT_EQ(PixelAt(p.GetBitmap(), 0, 0), RGB(200, 100, 0));
  // One for the assignment and one for each Flatten: the second notifies as well, though it
  // changes no pixel.
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace tarnix

// Bitmaps handed to GTK: GdkPixbufs hold red, green and blue in that order, bitmaps the reverse.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Pixbuf.h"

namespace tarnix {
namespace {

// Owns one reference and releases it on scope exit, including when a failed ASSERT returns early.
// Do not copy a holder, as both would release the same reference.
struct PixbufRef {
  GdkPixbuf* p;
  ~PixbufRef() {
    if (p) g_object_unref(p);
  }
};

std::vector<int> PixelOf(GdkPixbuf* p, int x, int y) {
  // The channel count is read from the pixbuf, so this works with or without alpha; alpha itself
  // is not returned. Widening to int makes a failed comparison print numbers.
  const guchar* at = gdk_pixbuf_get_pixels(p) + y * gdk_pixbuf_get_rowstride(p) + x * gdk_pixbuf_get_n_channels(p);
  return {at[0], at[1], at[2]};
}

TEST(Pixbuf, HoldsTheBitmapsColoursInRgbOrder) {
  Bitmap bitmap(5, 3, RGB(1, 2, 3));
  // The last pixel of the last row, with three different channel values, shows up both a swapped
  // channel and a wrong row stride: five pixels take 15 bytes, which is not a multiple of four.
  testing::SetPixel(bitmap, 4, 2, RGB(200, 100, 50));
  const PixbufRef from{PixbufOf(bitmap)};
  ASSERT_NE(from.p, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(from.p), 5);
  EXPECT_EQ(gdk_pixbuf_get_height(from.p), 3);
  EXPECT_FALSE(gdk_pixbuf_get_has_alpha(from.p));
  EXPECT_EQ(PixelOf(from.p, 0, 0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PixelOf(from.p, 4, 2), (std::vector<int>{200, 100, 50}));

  const PixbufRef plain{PlainPixbuf(14, 10, RGB(200, 100, 50))};
  ASSERT_NE(plain.p, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(plain.p), 14);
  EXPECT_FALSE(gdk_pixbuf_get_has_alpha(plain.p));
  EXPECT_EQ(PixelOf(plain.p, 0, 0), (std::vector<int>{200, 100, 50}));
  EXPECT_EQ(PixelOf(plain.p, 13, 9), (std::vector<int>{200, 100, 50}));

  // An empty bitmap or a zero width yields null instead of a pixbuf, so callers must be ready for
  // it.
  EXPECT_EQ(PixbufOf(Bitmap()), nullptr);
  EXPECT_EQ(PlainPixbuf(0, 10, RGB(1, 2, 3)), nullptr);
}

}  // namespace
}  // namespace tarnix

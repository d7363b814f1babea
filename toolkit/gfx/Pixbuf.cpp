/*
 * Copies bitmaps and pictures into new GdkPixbufs, swapping blue and red on the way because bitmap
 * rows are BGR and pixbufs are RGB. Both PixbufOf overloads go through Convert and differ only in
 * where the alpha rows come from; PlainPixbuf fills a pixbuf directly.
 */
#include "toolkit/gfx/Pixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace tarnix {
namespace {

// BGR rows become RGB(A) rows; `alpha` gives a row's alpha plane, or nullptr for none.
template <typename AlphaRow>
GdkPixbuf* Convert(const Bitmap& bitmap, bool hasAlpha, AlphaRow alpha) {
  // An empty bitmap also gives nullptr, so callers must expect it for more than lack of memory.
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, hasAlpha, 8, bitmap.Width(), bitmap.Height());
  if (!pixbuf) return nullptr;
  const int channels = hasAlpha ? 4 : 3;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* bgr = bitmap.Row(y);
    // Rows are found by the rowstride, as a pixbuf may pad them beyond width * channels.
    guchar* rgb = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf);
    const uint8_t* a = hasAlpha ? alpha(y) : nullptr;
    for (int32_t x = 0; x < bitmap.Width(); ++x, bgr += 3, rgb += channels) {
      rgb[0] = bgr[2];
      rgb[1] = bgr[1];
      rgb[2] = bgr[0];
      if (a) rgb[3] = a[x];
    }
  }
  return pixbuf;
}

}  // namespace

GdkPixbuf* PixbufOf(const Bitmap& bitmap) {
  return Convert(bitmap, false, [](int32_t) -> const uint8_t* { return nullptr; });
}

GdkPixbuf* PixbufOf(const Picture& picture) {
  return Convert(picture.GetBitmap(), picture.HasAlpha(), [&](int32_t y) { return picture.AlphaRow(y); });
}

GdkPixbuf* PlainPixbuf(int32_t width, int32_t height, TColor colour) {
  GdkPixbuf* pixbuf = width > 0 && height > 0 ? gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height) : nullptr;
  // gdk_pixbuf_fill takes the colour as 0xRRGGBBAA, so red goes to the top byte and 0xFF means
  // opaque.
  if (pixbuf)
    gdk_pixbuf_fill(pixbuf, guint32(GetRValue(colour)) << 24 | guint32(GetGValue(colour)) << 16 |
                                guint32(GetBValue(colour)) << 8 | 0xFF);
  return pixbuf;
}

}  // namespace tarnix

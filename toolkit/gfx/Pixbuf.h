#pragma once
// Bitmaps and pictures as GdkPixbufs, for the GTK windows; the header needs no GTK headers.
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Picture.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace tarnix {

// A new RGB pixbuf with the bitmap's pixels (the caller owns the reference); nullptr when no
// memory is left for it.
GdkPixbuf* PixbufOf(const Bitmap& bitmap);
// Likewise for a picture, with its alpha plane when it has one.
GdkPixbuf* PixbufOf(const Picture& picture);
// A new RGB pixbuf all of one colour, likewise.
GdkPixbuf* PlainPixbuf(int32_t width, int32_t height, TColor colour);

}  // namespace tarnix

#pragma once
#include <cstdint>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Drawing on a bitmap's canvas. Every operation is clipped to the destination bitmap and to the
// clip region selected into it. Rectangles may reach far outside either bitmap.

void FillRect(Bitmap& dst, const Rect& r, TColor color);

// Plain copy of the whole of src with its top-left corner at (x, y).
void Draw(Bitmap& dst, int32_t x, int32_t y, const Bitmap& src);

// Like Draw, but pixels of src that have the colour `transparent` are not drawn.
void DrawTransparent(Bitmap& dst, int32_t x, int32_t y, const Bitmap& src, TColor transparent);

// Nearest-pixel stretch copy of src (sx, sy, sw, sh) onto dst (dx, dy, dw, dh), no smoothing.
// Extents are signed: a negative destination extent mirrors along that axis. A negative extent w
// at x covers the pixels [x + w, x), as the rectangle with its edges swapped; each destination
// pixel takes the source pixel under its centre; pixels whose source lies outside src are left
// alone. dst may be src: the result is that of copying from the unchanged source.
void StretchBlt(Bitmap& dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Bitmap& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh);

// StretchBlt between two rectangles; an inverted rectangle is a negative extent.
void CopyRect(Bitmap& dst, const Rect& d, const Bitmap& src, const Rect& s);

// CopyRect for a destination that is read next by someone else, if at all (a window's surface on
// its way to the screen): long unscaled rows are stored past the cache, so the copy neither reads
// the destination's memory first nor pushes the caller's own bitmaps out of the cache.
void CopyRectStreaming(Bitmap& dst, const Rect& d, const Bitmap& src, const Rect& s);

// The whole of src stretched (nearest pixel) over d.
void StretchDraw(Bitmap& dst, const Rect& d, const Bitmap& src);

// The whole of src scaled over d with filtering: area averaging where it shrinks, bilinear where
// it enlarges. Used where picture quality matters more than speed (fitting a picture once).
void SmoothStretchDraw(Bitmap& dst, const Rect& d, const Bitmap& src);

// Fills r with copies of pattern tiled from the canvas origin (a pattern brush).
void FillPattern(Bitmap& dst, const Rect& r, const Bitmap& pattern);

}  // namespace tarnix

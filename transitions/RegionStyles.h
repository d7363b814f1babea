#pragma once
#include <cstdint>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"
#include "transitions/PixelStyles.h"
#include "transitions/FrameVariables.h"

namespace tarnix {

// The built-in styles past the rectangles: region styles 58..117 and 123..127 give the region
// through which the whole new picture is drawn over the snapshot; pixel styles 118..122 draw the
// frame's pixels themselves.
bool IsRegionStyle(uint8_t style);
bool IsPixelStyle(uint8_t style);
// The cross-fade, a pixel style whose frame is one blend of the snapshot and the new picture.
bool IsFadeStyle(uint8_t style);

// The region of a region style for the frame (random styles draw a fresh pattern from the shared
// generator at every call); the empty region for any other style.
Region BuildStyleRegion(uint8_t style, const FrameVariables& v);

// Draws a pixel style's frame from base (the snapshot, or frame itself) and the new picture;
// nothing for any other style. turned: as RotateBitmap takes and leaves it (a fade draws every
// column).
void DrawPixelStyle(uint8_t style, const FrameVariables& v, Bitmap& frame, const Bitmap& base, const Bitmap& picture,
                    TurnedColumns* turned = nullptr);

}  // namespace tarnix

#pragma once
#include <array>
#include <cstdint>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"
#include "transitions/FrameVariables.h"

namespace tarnix {

// One copy of a rectangle style: Source of the new picture onto Dest of the frame. A pair with a
// flip is drawn with MirrorCopy, every other pair with a plain stretch copy.
struct RectPair {
  Rect Dest, Source;
  bool FlipLeftRight = false, FlipTopBottom = false;
};

// What a rectangle style does in one frame: Pairs[0 .. Count-2] are the parts the style draws
// itself, in order, each followed by an invalidation of its Dest; Pairs[Count-1] is the pair that
// the compose step draws.
struct RectStyleStep {
  std::array<RectPair, 4> Pairs;
  int Count = 0;
};

// The step of rectangle style 1..57 for the frame; false for any other style.
bool ComputeRectStyle(uint8_t style, const FrameVariables& v, RectStyleStep& out);

// Where drawing the pair writes into a frame of the given bounds, and whether it writes every pixel
// of that area (its Source lies within the picture, so no pixel reads from outside it). What a
// pair writes completely need not be restored from the snapshot before it is drawn.
struct PairReach {
  Rect Area;
  bool Complete = false;
};
PairReach ReachOf(const RectPair& pair, const Rect& bounds);

// Draws the pair: MirrorCopy when it flips, a plain stretch copy otherwise.
void DrawPair(Bitmap& canvas, const Bitmap& picture, const RectPair& pair);

// A stretch copy whose Source is first clipped to the picture's bounds; a flip mirrors Dest
// (left and right become right + 1 and left - 1, or top and bottom bottom + 1 and top - 1).
void MirrorCopy(Bitmap& canvas, Rect dest, const Bitmap& picture, Rect source, bool flipLeftRight,
                bool flipTopBottom);

}  // namespace tarnix

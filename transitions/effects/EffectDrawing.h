#pragma once
#include <cstdint>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"
#include "transitions/effects/ComplexRegion.h"
#include "transitions/effects/EffectTable.h"

namespace tarnix {

// The conventions every effect routine shares.

// The seed of a transition's random pattern and turning direction: the same for every frame of
// one transition (the picture bitmap keeps its identity for the run) and, in general, different
// for the next, since the control gives the picture bitmap a new identity with every transition.
uint32_t PictureSeed(const Bitmap& Picture);

// Reveal through a region: the screen shows the new picture inside the region and the starting
// image (Start, which may be Screen itself) outside it. An empty region reveals nothing. No clip
// stays selected.
void RevealRegion(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, const Region& R);

// The union of the collected rectangles; empty when none was collected.
Region RectsRegion(const TComplexRegion& Rects);

// The frame of a style that reveals through the region FrameRegion makes.
template <TEffectRegionProc FrameRegion>
void RevealFrame(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t Width, int32_t Height,
                 int32_t ScaledWidth, int32_t ScaledHeight, int32_t Progress) {
  RevealRegion(Screen, Start, Picture, FrameRegion(Picture, Width, Height, ScaledWidth, ScaledHeight, Progress));
}
// The table row of such a style: all three forms from the region alone.
template <TEffectRegionProc FrameRegion>
constexpr EffectRow RegionRow(int32_t style) {
  return {style, OnScreen<RevealFrame<FrameRegion>>, RevealFrame<FrameRegion>, FrameRegion};
}

// The turning angle of the rotating shapes: a full turn at progress 100, clockwise unless the
// picture's seed is odd.
long double TurnAngle(int32_t Progress, uint32_t Seed);

}  // namespace tarnix

#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"

namespace tarnix {

// Draws the frame of one style for a progress of 1..99. Screen holds the frame's starting image
// on entry and receives the frame; Picture (the new picture) is only read. Both are Width x
// Height; the scaled sizes keep the picture's proportions. A routine keeps no state between calls
// and leaves no clip selected into Screen.
using TEffectProc = void (*)(Bitmap& Screen, const Bitmap& Picture, int32_t Width, int32_t Height,
                             int32_t ScaledWidth, int32_t ScaledHeight, int32_t Progress);

struct TEffect {
  const char* Name;
  TEffectProc Routine;
};

// Entry s describes style s (1..172); entry 0 is unused. The labels document the numbering,
// which the settings files store; nothing compares them, and people see them only through
// DrawnLabel (StyleFamilies.h), which mends the ones that run behind the drawing. The control consults entries
// 128..172 only: styles 1..127 carry a label alone.
extern const std::array<TEffect, 173> EffectTable;

// The same frame drawn from a starting image held apart from Screen: Start is only read (it may
// be Screen itself) and every pixel of Screen is written, so the control can compose a frame
// straight from its snapshot instead of first restoring the snapshot into Screen.
using TEffectFrameProc = void (*)(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t Width,
                                  int32_t Height, int32_t ScaledWidth, int32_t ScaledHeight, int32_t Progress);

// The region of a style whose frame shows the new picture inside it and the starting image
// outside it, and nothing else; Picture gives the seed of random patterns and turns.
using TEffectRegionProc = Region (*)(const Bitmap& Picture, int32_t Width, int32_t Height, int32_t ScaledWidth,
                                     int32_t ScaledHeight, int32_t Progress);

// The rows one family of routines contributes to the table. FromStart is none where a routine
// needs the starting image in Screen itself, FrameRegion none where a frame is not a reveal.
struct EffectRow {
  int32_t Style;
  TEffectProc Routine;
  TEffectFrameProc FromStart = nullptr;
  TEffectRegionProc FrameRegion = nullptr;
};

// A routine drawn by its frame-from-start form, starting from Screen itself.
template <TEffectFrameProc FromStart>
void OnScreen(Bitmap& Screen, const Bitmap& Picture, int32_t Width, int32_t Height, int32_t ScaledWidth,
              int32_t ScaledHeight, int32_t Progress) {
  FromStart(Screen, Screen, Picture, Width, Height, ScaledWidth, ScaledHeight, Progress);
}
template <TEffectFrameProc FromStart>
constexpr EffectRow FrameRow(int32_t style) {
  return {style, OnScreen<FromStart>, FromStart};
}

// The frame-from-start form of style s (128..172), or none.
TEffectFrameProc EffectFrameFromStart(int32_t s);
// The region that style s reveals the new picture through, where that is all its frame is; or none.
TEffectRegionProc EffectFrameRegion(int32_t s);

}  // namespace tarnix

/*
 * Draws a pause or play mark in a box over its parent window and takes it away again after a
 * second. Flash stores the state, places and shows the box and restarts the timer; painting reads
 * the stored state, and the timer's callback hides the control.
 */
#include "show/PauseSymbol.h"

#include <algorithm>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/ui/Window.h"

namespace tarnix {

namespace {
constexpr uint32_t kShownFor = 1000;
constexpr TColor kBox = 0x202020, kMark = 0xF0F0F0;
}  // namespace

TPauseSymbol::TPauseSymbol(EventLoop& loop, Window& parent)
    : GraphicControl(loop), HideTimer(loop, [this] {
        HideTimer.SetEnabled(false);
        SetVisible(false);
      }, kShownFor, false) {
  SetVisible(false);
  SetParent(&parent);
}

TPauseSymbol::~TPauseSymbol() { BeginDestroy(); }

void TPauseSymbol::Flash(bool paused) {
  paused_ = paused;
  // A twelfth of the screen's height, never smaller than a finger's width on a small one.
  const int32_t side = std::max(32, Parent()->ClientHeight() / 12);
  SetBounds(Parent()->ClientWidth() - side * 3 / 2, side / 2, side, side);
  SetVisible(true);
  Invalidate();
  // Off and on again, so that a flash during an earlier one gets its full second.
  HideTimer.SetEnabled(false);
  HideTimer.SetEnabled(true);
}

void TPauseSymbol::PaintMessage(Bitmap& surface) {
  const Rect r = BoundsRect();
  const int32_t side = Width(), unit = side / 8;
  FillRect(surface, r, kBox);
  if (paused_) {
    FillRect(surface, {r.Left + 2 * unit, r.Top + 2 * unit, r.Left + 3 * unit + unit / 2, r.Bottom - 2 * unit}, kMark);
    FillRect(surface, {r.Right - 3 * unit - unit / 2, r.Top + 2 * unit, r.Right - 2 * unit, r.Bottom - 2 * unit}, kMark);
    return;
  }
  // A triangle pointing right, row by row.
  const int32_t top = r.Top + 2 * unit, height = side - 4 * unit;
  for (int32_t y = 0; y < height; ++y) {
    // For a side of 80 the mark is 40 rows high: row 0 is one pixel wide, and rows 19 and 20 have
    // the longest reach, 28.
    const int32_t reach = std::min(y, height - 1 - y) * 2 * (side - 5 * unit) / std::max(1, height);
    FillRect(surface, {r.Left + 3 * unit, top + y, r.Left + 3 * unit + reach + 1, top + y + 1}, kMark);
  }
}

}  // namespace tarnix

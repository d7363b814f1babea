#pragma once
#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// A drawing made once and laid over changing backgrounds again and again, such as a caption over
// the frames of a moving picture. It is drawn twice, over black and over white, within a box of
// the destination: drawing over a background blends linearly, so a background byte d becomes
// black + d * (white - black) / 255 wherever the drawing is, and stays itself where it is not.
// Memory is kept from one drawing to the next.
class Overlay {
 public:
  // Empties both drawings and sizes them to the box (in destination coordinates); then the
  // drawing is made into OverBlack() and OverWhite() alike, shifted by the box's top-left corner.
  void Begin(const Rect& box);
  Bitmap& OverBlack() { return black_; }
  Bitmap& OverWhite() { return white_; }
  Rect Box() const { return box_; }
  bool Empty() const { return IsRectEmpty(box_); }
  void Clear() { box_ = {}; }

  // Lays the drawing over dst, clipped to dst.
  void DrawOver(Bitmap& dst) const;

 private:
  Bitmap black_, white_;
  Rect box_{};
};

}  // namespace tarnix

// Push styles: the new picture moves in from one edge while the old image slides out of the
// opposite edge, or stays whole and is squeezed into the space that remains.
#include "toolkit/gfx/Canvas.h"
#include "transitions/effects/EffectFamilies.h"

namespace tarnix {

namespace {

Rect At(int32_t left, int32_t top, int32_t width, int32_t height) { return {left, top, left + width, top + height}; }

// The two copies of a frame: the old image from the screen onto itself (shifted, or the whole
// image squeezed), then the strip of the new picture on the side it moves towards.
struct PushCopies {
  Rect oldFrom, oldTo, newFrom, newTo;
};

PushCopies Geometry(int32_t style, int32_t W, int32_t H, int32_t X, int32_t Y) {
  const Rect whole{0, 0, W, H};
  const Rect stripLeft = At(0, 0, X, H), stripRight = At(W - X, 0, X, H);
  const Rect stripTop = At(0, 0, W, Y), stripBottom = At(0, H - Y, W, Y);
  switch (style) {
    case 129: return {At(0, 0, W - X, H), At(X, 0, W - X, H), stripRight, stripLeft};   // push right
    case 130: return {At(X, 0, W - X, H), At(0, 0, W - X, H), stripLeft, stripRight};   // push left
    case 131: return {whole, At(X, 0, W - X, H), stripRight, stripLeft};                // squeeze right
    case 132: return {whole, At(0, 0, W - X, H), stripLeft, stripRight};                // squeeze left
    case 133: return {At(0, 0, W, H - Y), At(0, Y, W, H - Y), stripBottom, stripTop};   // push down
    case 134: return {At(0, Y, W, H - Y), At(0, 0, W, H - Y), stripTop, stripBottom};   // push up
    case 135: return {whole, At(0, Y, W, H - Y), stripBottom, stripTop};                // squeeze down
    default: return {whole, At(0, 0, W, H - Y), stripTop, stripBottom};                 // 136, squeeze up
  }
}

// The two copies write every pixel: the old image fills what the strip leaves.
template <int32_t Style>
void Push(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t Width, int32_t Height,
          int32_t ScaledWidth, int32_t ScaledHeight, int32_t) {
  const PushCopies c = Geometry(Style, Width, Height, ScaledWidth, ScaledHeight);
  CopyRect(Screen, c.oldTo, Start, c.oldFrom);  // reads the unchanged starting image
  CopyRect(Screen, c.newTo, Picture, c.newFrom);
}

constexpr EffectRow kRows[] = {FrameRow<Push<129>>(129), FrameRow<Push<130>>(130), FrameRow<Push<131>>(131),
                               FrameRow<Push<132>>(132), FrameRow<Push<133>>(133), FrameRow<Push<134>>(134),
                               FrameRow<Push<135>>(135), FrameRow<Push<136>>(136)};

}  // namespace

std::span<const EffectRow> PushEffectRows() { return kRows; }

}  // namespace tarnix

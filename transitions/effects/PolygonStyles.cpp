// Polygon reveal styles: triangles growing in from the edges (V shapes, bow ties, a closing
// diagonal cross), an opening diagonal cross, a zigzag band, and diamonds growing, shrinking or
// forming a ring. Corners are listed as x1, y1, x2, y2, ...
#include <array>
#include <initializer_list>

#include "toolkit/base/MulDiv.h"
#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/EffectFamilies.h"
#include "transitions/effects/RegionHelpers.h"

namespace tarnix {

namespace {

using Corners = std::span<const int32_t>;

// Folds the polygons into `first` one after another and reveals the result.
void RevealCombined(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, Region first, CombineMode mode,
                    std::initializer_list<Corners> shapes) {
  for (Corners shape : shapes) first = Region::Combine(first, PolygonRegion(shape), mode);
  RevealRegion(Screen, Start, Picture, first);
}

void RevealUnion(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, std::initializer_list<Corners> shapes) {
  RevealCombined(Screen, Start, Picture, Region(), CombineMode::Or, shapes);
}

// The shapes lie inside the whole picture, so the difference takes them out of it.
void RevealOutside(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H,
                   std::initializer_list<Corners> shapes) {
  RevealCombined(Screen, Start, Picture, Region::FromRect({0, 0, W, H}), CombineMode::Xor, shapes);
}

// A triangle standing on the middle of an edge and pointing inwards: from the left edge (154),
// the right (155), the top (156) or the bottom (157), 2X or 2Y deep.
template <int32_t Style>
void RevealV(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y,
             int32_t) {
  const int32_t cx = W / 2, cy = H / 2;
  const std::array<int32_t, 6> shape = Style == 154   ? std::array{0, cy - Y, 2 * X, cy, 0, cy + Y}
                                       : Style == 155 ? std::array{W, cy - Y, W - 2 * X, cy, W, cy + Y}
                                       : Style == 156 ? std::array{cx - X, 0, cx, 2 * Y, cx + X, 0}
                                                      : std::array{cx - X, H, cx, H - 2 * Y, cx + X, H};
  RevealUnion(Screen, Start, Picture, {shape});
}

// Two triangles from opposite edges: X deep from the sides, 2Y deep from top and bottom.
void BowTieHorizontal(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X,
                      int32_t Y, int32_t) {
  const int32_t cy = H / 2;
  const int32_t left[] = {0, cy - Y, X, cy, 0, cy + Y}, right[] = {W, cy - Y, W - X, cy, W, cy + Y};
  RevealUnion(Screen, Start, Picture, {left, right});
}

void BowTieVertical(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X,
                    int32_t Y, int32_t) {
  const int32_t cx = W / 2;
  const int32_t top[] = {cx - X, 0, cx, 2 * Y, cx + X, 0}, bottom[] = {cx - X, H, cx, H - 2 * Y, cx + X, H};
  RevealUnion(Screen, Start, Picture, {top, bottom});
}

// The four edge triangles with half-bases b (across the side edges) and a (across top and
// bottom) and depths a and b: growing, they become the quarters cut by the diagonals.
std::array<std::array<int32_t, 6>, 4> EdgeTriangles(int32_t W, int32_t H, int32_t a, int32_t b) {
  const int32_t cx = W / 2, cy = H / 2;
  return {{{0, cy - b, a, cy, 0, cy + b},
           {W, cy - b, W - a, cy, W, cy + b},
           {cx - a, 0, cx, b, cx + a, 0},
           {cx - a, H, cx, H - b, cx + a, H}}};
}

void DiagonalCrossIn(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X,
                     int32_t Y, int32_t) {
  const auto t = EdgeTriangles(W, H, X / 2, Y / 2);
  RevealUnion(Screen, Start, Picture, {t[0], t[1], t[2], t[3]});
}

// The same quarter triangles start full size and shrink: the new picture spreads from the diagonals.
void DiagonalCrossOut(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X,
                      int32_t Y, int32_t) {
  const auto t = EdgeTriangles(W, H, (W - X) / 2, (H - Y) / 2);
  RevealOutside(Screen, Start, Picture, W, H, {t[0], t[1], t[2], t[3]});
}

// A band of thickness 2d zigzagging across the picture in teeth a tenth of it wide and high;
// twelve corners a side reach past the far edge.
template <bool Horizontal>
void Zigzag(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y,
            int32_t p) {
  const int32_t ws = W / 10, hs = H / 10;
  const int32_t along = Horizontal ? ws : hs;              // the tooth pitch along the band
  const int32_t across = Horizontal ? hs : ws;             // the tooth height across it
  const int32_t centre = Horizontal ? H / 2 : W / 2;
  const int32_t d = MulDiv(across, p, 100) + (Horizontal ? Y : X) / 2;
  std::array<int32_t, 48> corners;
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t tooth = i % 2 == 0 ? across : -across;
    const int32_t near = centre + tooth - d, far = centre + tooth + d;
    const size_t first = size_t(2 * i), second = size_t(2 * (23 - i));
    corners[first] = Horizontal ? i * along : near;
    corners[first + 1] = Horizontal ? near : i * along;
    corners[second] = Horizontal ? i * along : far;
    corners[second + 1] = Horizontal ? far : i * along;
  }
  RevealUnion(Screen, Start, Picture, {corners});
}

void DiamondOut(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y,
                int32_t) {
  const int32_t cx = W / 2, cy = H / 2;
  const int32_t diamond[] = {cx - X, cy, cx, cy - Y, cx + X, cy, cx, cy + Y};
  RevealUnion(Screen, Start, Picture, {diamond});
}

// Everything outside a diamond whose half-diagonals 2cx - X and 2cy - Y shrink to nothing.
void DiamondIn(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y,
               int32_t) {
  const int32_t cx = W / 2, cy = H / 2;
  const int32_t diamond[] = {X - cx, cy, cx, Y - cy, 3 * cx - X, cy, cx, 3 * cy - Y};
  RevealOutside(Screen, Start, Picture, W, H, {diamond});
}

// The ring between diamonds of half-diagonals cx + hx, cy + hy and cx - hx, cy - hy, widening both
// ways from the diamond through the edge midpoints.
void DiagonalBoxOut(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t X,
                    int32_t Y, int32_t) {
  const int32_t cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  const int32_t outer[] = {-hx, cy, cx, -hy, 2 * cx + hx, cy, cx, 2 * cy + hy};
  const int32_t inner[] = {hx, cy, cx, hy, 2 * cx - hx, cy, cx, 2 * cy - hy};
  RevealCombined(Screen, Start, Picture, Region(), CombineMode::Xor, {outer, inner});
}

constexpr EffectRow kRows[] = {
    FrameRow<RevealV<154>>(154),        FrameRow<RevealV<155>>(155),       FrameRow<RevealV<156>>(156),
    FrameRow<RevealV<157>>(157),        FrameRow<BowTieHorizontal>(158),   FrameRow<BowTieVertical>(159),
    FrameRow<DiagonalCrossIn>(160),     FrameRow<DiagonalCrossOut>(161),   FrameRow<Zigzag<true>>(162),
    FrameRow<Zigzag<false>>(163),       FrameRow<DiamondOut>(165),         FrameRow<DiamondIn>(166),
    FrameRow<DiagonalBoxOut>(167),
};

}  // namespace

std::span<const EffectRow> PolygonEffectRows() { return kRows; }

}  // namespace tarnix

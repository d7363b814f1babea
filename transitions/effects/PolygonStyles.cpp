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

// The polygons folded into `first` one after another.
Region Combined(Region first, CombineMode mode, std::initializer_list<Corners> shapes) {
  for (Corners shape : shapes) first = Region::Combine(first, PolygonRegion(shape), mode);
  return first;
}

Region Union(std::initializer_list<Corners> shapes) { return Combined(Region(), CombineMode::Or, shapes); }

// The shapes lie inside the whole picture, so the difference takes them out of it.
Region Outside(int32_t W, int32_t H, std::initializer_list<Corners> shapes) {
  return Combined(Region::FromRect({0, 0, W, H}), CombineMode::Xor, shapes);
}

// A triangle standing on the middle of an edge and pointing inwards: from the left edge (154),
// the right (155), the top (156) or the bottom (157), 2X or 2Y deep.
template <int32_t Style>
Region RevealV(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const int32_t cx = W / 2, cy = H / 2;
  const std::array<int32_t, 6> shape = Style == 154   ? std::array{0, cy - Y, 2 * X, cy, 0, cy + Y}
                                       : Style == 155 ? std::array{W, cy - Y, W - 2 * X, cy, W, cy + Y}
                                       : Style == 156 ? std::array{cx - X, 0, cx, 2 * Y, cx + X, 0}
                                                      : std::array{cx - X, H, cx, H - 2 * Y, cx + X, H};
  return Union({shape});
}

// Two triangles from opposite edges: X deep from the sides, 2Y deep from top and bottom.
Region BowTieHorizontal(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const int32_t cy = H / 2;
  const int32_t left[] = {0, cy - Y, X, cy, 0, cy + Y}, right[] = {W, cy - Y, W - X, cy, W, cy + Y};
  return Union({left, right});
}

Region BowTieVertical(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const int32_t cx = W / 2;
  const int32_t top[] = {cx - X, 0, cx, 2 * Y, cx + X, 0}, bottom[] = {cx - X, H, cx, H - 2 * Y, cx + X, H};
  return Union({top, bottom});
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

Region DiagonalCrossIn(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const auto t = EdgeTriangles(W, H, X / 2, Y / 2);
  return Union({t[0], t[1], t[2], t[3]});
}

// The same quarter triangles start full size and shrink: the new picture spreads from the diagonals.
Region DiagonalCrossOut(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const auto t = EdgeTriangles(W, H, (W - X) / 2, (H - Y) / 2);
  return Outside(W, H, {t[0], t[1], t[2], t[3]});
}

// A band of thickness 2d zigzagging across the picture in teeth a tenth of it wide and high;
// twelve corners a side reach past the far edge.
template <bool Horizontal>
Region Zigzag(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t p) {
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
  return Union({corners});
}

Region DiamondOut(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const int32_t cx = W / 2, cy = H / 2;
  const int32_t diamond[] = {cx - X, cy, cx, cy - Y, cx + X, cy, cx, cy + Y};
  return Union({diamond});
}

// Everything outside a diamond whose half-diagonals 2cx - X and 2cy - Y shrink to nothing.
Region DiamondIn(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const int32_t cx = W / 2, cy = H / 2;
  const int32_t diamond[] = {X - cx, cy, cx, Y - cy, 3 * cx - X, cy, cx, 3 * cy - Y};
  return Outside(W, H, {diamond});
}

// The ring between diamonds of half-diagonals cx + hx, cy + hy and cx - hx, cy - hy, widening both
// ways from the diamond through the edge midpoints.
Region DiagonalBoxOut(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t) {
  const int32_t cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  const int32_t outer[] = {-hx, cy, cx, -hy, 2 * cx + hx, cy, cx, 2 * cy + hy};
  const int32_t inner[] = {hx, cy, cx, hy, 2 * cx - hx, cy, cx, 2 * cy - hy};
  return Combined(Region(), CombineMode::Xor, {outer, inner});
}

constexpr EffectRow kRows[] = {
    RegionRow<RevealV<154>>(154),        RegionRow<RevealV<155>>(155),       RegionRow<RevealV<156>>(156),
    RegionRow<RevealV<157>>(157),        RegionRow<BowTieHorizontal>(158),   RegionRow<BowTieVertical>(159),
    RegionRow<DiagonalCrossIn>(160),     RegionRow<DiagonalCrossOut>(161),   RegionRow<Zigzag<true>>(162),
    RegionRow<Zigzag<false>>(163),       RegionRow<DiamondOut>(165),         RegionRow<DiamondIn>(166),
    RegionRow<DiagonalBoxOut>(167),
};

}  // namespace

std::span<const EffectRow> PolygonEffectRows() { return kRows; }

}  // namespace tarnix

// Shred styles: a grid of square cells over the picture, each growing one shape from its centre
// (a square, a circle or a diamond) until the shapes cover the picture.
#include "toolkit/base/MulDiv.h"
#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/EffectFamilies.h"
#include "transitions/effects/RegionHelpers.h"

namespace tarnix {

namespace {

// Calls fn(cx, cy) for the centre of every cell of side 2s, column by column from the left and
// each column from the top, while the cell's left edge lies left of W and its top above H.
template <class Fn>
void ForEachCell(int32_t W, int32_t H, int32_t s, Fn&& fn) {
  for (int32_t x0 = 0; x0 < W; x0 += 2 * s)
    for (int32_t y0 = 0; y0 < H; y0 += 2 * s) fn(x0 + s, y0 + s);
}

int32_t CellHalf(int32_t W, int32_t H) { return Min(W, H) / 10 + 1; }

Region RectangularShred(const Bitmap&, int32_t W, int32_t H, int32_t, int32_t, int32_t p) {
  const int32_t s = CellHalf(W, H), a = MulDiv(s, p, 100);
  TComplexRegion squares;
  ForEachCell(W, H, s, [&](int32_t cx, int32_t cy) { squares.AddRect(cx - a, cy - a, cx + a, cy + a); });
  return RectsRegion(squares);
}

// The union of one shape, given around (0, 0), placed at every cell's centre. The shape is
// scan-converted once, since a shape moved by whole pixels covers the same pixels moved, and the
// union is built band by band from the grid, within the picture: merging the shapes one by one
// into a growing region would copy that region for every cell.
Region CombinedShred(int32_t W, int32_t H, const Region& shape) {
  const int32_t s = CellHalf(W, H), side = 2 * s;
  const int32_t columns = (W + side - 1) / side, rows = (H + side - 1) / side;  // cells whose corner is inside
  return Region::Tiled(shape, s, side, columns, s, side, rows, {0, 0, W, H});
}

Region CircularShred(const Bitmap&, int32_t W, int32_t H, int32_t, int32_t, int32_t p) {
  const int32_t r = MulDiv(3 * CellHalf(W, H), p, 200);  // reaches 1.5 s, past the cell corners
  return CombinedShred(W, H, Region::Ellipse({-r, -r, r, r}));
}

Region DiamondShred(const Bitmap&, int32_t W, int32_t H, int32_t, int32_t, int32_t p) {
  const int32_t d = MulDiv(CellHalf(W, H), p, 50);  // reaches 2 s, the cell corners
  const int32_t corners[] = {-d, 0, 0, -d, d, 0, 0, d};
  return CombinedShred(W, H, PolygonRegion(corners));
}

constexpr EffectRow kRows[] = {RegionRow<RectangularShred>(143), RegionRow<CircularShred>(153),
                               RegionRow<DiamondShred>(164)};

}  // namespace

std::span<const EffectRow> ShredEffectRows() { return kRows; }

}  // namespace tarnix

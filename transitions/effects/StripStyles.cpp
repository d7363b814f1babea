// Strip and square styles: the new picture shows through axis-aligned rectangles — random grid
// squares, even blinds widening from their centre lines, blinds whose spacing grows with the
// progress, and bands combined with such blinds.
#include "toolkit/base/MulDiv.h"
#include "toolkit/base/Random.h"
#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/EffectFamilies.h"
#include "transitions/effects/RegionHelpers.h"

namespace tarnix {

namespace {

enum class From { Left, Right, Top, Bottom };

// Blinds `width` wide, one per `period` starting at the edge they come from. A period of 0 adds
// nothing (the walk would never end).
void AddUnevenBlinds(TComplexRegion& rects, From from, int32_t W, int32_t H, int32_t period, int32_t width) {
  if (period <= 0) return;
  switch (from) {
    case From::Left:
      for (int32_t x = 0; x < W; x += period) rects.AddRect(x, 0, x + width, H);
      break;
    case From::Right:
      for (int32_t x = W; x > 0; x -= period) rects.AddRect(x - width, 0, x, H);
      break;
    case From::Top:
      for (int32_t y = 0; y < H; y += period) rects.AddRect(0, y, W, y + width);
      break;
    case From::Bottom:
      for (int32_t y = H; y > 0; y -= period) rects.AddRect(0, y - width, W, y);
      break;
  }
}

bool Horizontal(From from) { return from == From::Left || from == From::Right; }

Region RandomSquares(const Bitmap& Picture, int32_t W, int32_t H, int32_t, int32_t, int32_t p) {
  const int32_t s = Min(W, H) / 50 + 1, side = 2 * s;
  TComplexRegion cells;
  {
    // Every frame draws the same numbers in the same order: a cell that has appeared stays.
    RandomStateScope seed(PictureSeed(Picture));
    RandomDraws draws;
    const uint32_t threshold = random_math::Threshold(100);
    for (int32_t x0 = 0; x0 < W; x0 += side)
      for (int32_t y0 = 0; y0 < H; y0 += side)
        if (draws.Next(100, threshold) < p) cells.AddRect(x0, y0, x0 + side, y0 + side);
  }
  return RectsRegion(cells);
}

// Blinds centred on the middle of every period of 2s, widening symmetrically until they meet.
template <bool Vertical>
Region EvenBlinds(const Bitmap&, int32_t W, int32_t H, int32_t, int32_t, int32_t p) {
  const int32_t s = (Vertical ? W : H) / 40 + 1, a = MulDiv(s, p, 100);
  TComplexRegion rects;
  for (int32_t o = 0; o < (Vertical ? W : H); o += 2 * s) {
    if (Vertical)
      rects.AddRect(o + s - a, 0, o + s + a, H);
    else
      rects.AddRect(0, o + s - a, W, o + s + a);
  }
  return RectsRegion(rects);
}

// The period is the scaled size itself, so the blinds grow apart as the progress rises.
template <From Dir>
Region UnevenBlinds(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t p) {
  const int32_t period = Horizontal(Dir) ? X : Y;
  TComplexRegion rects;
  AddUnevenBlinds(rects, Dir, W, H, period, MulDiv(period, p, 100));
  return RectsRegion(rects);
}

// Bands 2b thick every 3t across the blinds' direction, then uneven blinds of the scaled period.
template <From Dir>
Region BandsAndBlinds(const Bitmap&, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t p) {
  const bool horizontal = Horizontal(Dir);
  const int32_t t = (horizontal ? H : W) / 20, scaled = horizontal ? X : Y;
  if (scaled == 0 || t == 0) return Region();
  const int32_t b = MulDiv(t, p, 100);
  TComplexRegion rects;
  for (int32_t k = -t; k < (horizontal ? H : W); k += 3 * t) {
    if (horizontal)
      rects.AddRect(0, k - b, W, k + b);
    else
      rects.AddRect(k - b, 0, k + b, H);
  }
  AddUnevenBlinds(rects, Dir, W, H, scaled, MulDiv(scaled, p, 100));
  return RectsRegion(rects);
}

constexpr EffectRow kRows[] = {
    RegionRow<RandomSquares>(128),
    RegionRow<EvenBlinds<true>>(137),
    RegionRow<EvenBlinds<false>>(138),
    RegionRow<UnevenBlinds<From::Left>>(139),
    RegionRow<UnevenBlinds<From::Right>>(140),
    RegionRow<UnevenBlinds<From::Top>>(141),
    RegionRow<UnevenBlinds<From::Bottom>>(142),
    RegionRow<BandsAndBlinds<From::Left>>(146),
    RegionRow<BandsAndBlinds<From::Right>>(147),
    RegionRow<BandsAndBlinds<From::Top>>(148),
    RegionRow<BandsAndBlinds<From::Bottom>>(149),
};

}  // namespace

std::span<const EffectRow> StripEffectRows() { return kRows; }

}  // namespace tarnix

// Pixel styles: "Pixelate" zooms into the old picture until a few huge pixels remain, cross-fades
// and zooms back out of the new picture; "Dissolve" copies random pixels, the random bars whole
// rows or columns; "Channel Mix" brings the new picture in one colour component after another.
// They touch each pixel at most once per frame and allocate nothing once memory for the picture
// size is held.
#include <cstring>
#include <vector>

#include "toolkit/base/MulDiv.h"
#include "toolkit/base/Random.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/RegionSelect.h"
#include "transitions/effects/EffectDrawing.h"
#include "transitions/effects/EffectFamilies.h"
#include "transitions/effects/PixelKernels.h"
#include "transitions/effects/RegionHelpers.h"

namespace tarnix {

namespace {

void Pixelate(Bitmap& Screen, const Bitmap& Picture, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t p) {
  // Zooming in on the old picture up to p = 50, then out of the new one; f runs 180 -> 98 -> 180.
  const bool zoomIn = p <= 50;
  const Bitmap* source = zoomIn ? &Screen : &Picture;
  const int32_t a = zoomIn ? X : W - X, b = zoomIn ? Y : H - Y;
  const int32_t f = zoomIn ? 180 - MulDiv(p, 82, 50) : 180 + MulDiv(p - 100, 82, 50);
  const int32_t ox = MulDiv(a, f, 100), oy = MulDiv(b, f, 100);
  const int32_t sw = Max(W - 2 * ox, 2), sh = Max(H - 2 * oy, 2);
  if (p >= 41 && p <= 59) {
    // The cross-fade, 5 % at p = 41 rising to 95 % at 59, in the source rectangle only.
    BlendRect(Screen, Picture, (p - 41) * 5 + 5, ox, oy, sw, sh);
    source = &Screen;
  }
  // Enlarged source pixels show as blocks; the source rectangle's centre lands on the picture's.
  StretchBlt(Screen, -2 * ox, -2 * oy, W + 4 * ox, H + 4 * oy, *source, ox, oy, sw, sh);
}

void Dissolve(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t, int32_t,
              int32_t p) {
  RandomStateScope seed(PictureSeed(Picture));
  RandomDraws draws;
  for (int32_t y = H - 1; y >= 0; --y) CopyPixelsBelow(draws, Screen.Row(y), Picture.Row(y), Start.Row(y), W, p);
}

void RandomBarsHorizontal(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t,
                          int32_t, int32_t p) {
  RandomStateScope seed(PictureSeed(Picture));
  RandomDraws draws;
  const uint32_t threshold = random_math::Threshold(100);
  for (int32_t y = H - 1; y >= 0; --y) {
    const Bitmap& from = draws.Next(100, threshold) < p ? Picture : Start;
    if (&from != &Screen) std::memcpy(Screen.Row(y), from.Row(y), size_t(W) * 3);
  }
}

void RandomBarsVertical(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t,
                        int32_t, int32_t p) {
  // The chosen columns as a byte mask of one row, applied along every row. Kept per thread so
  // that frames after the first allocate nothing.
  thread_local std::vector<uint8_t> mask;
  mask.assign(size_t(W) * 3, 0);
  {
    RandomStateScope seed(PictureSeed(Picture));
    RandomDraws draws;
    const uint32_t threshold = random_math::Threshold(100);
    for (size_t x = 0; x < size_t(W); ++x)
      if (draws.Next(100, threshold) < p) mask[3 * x] = mask[3 * x + 1] = mask[3 * x + 2] = 0xFF;
  }
  for (int32_t y = H - 1; y >= 0; --y)
    SelectBytes(Screen.Row(y), Picture.Row(y), Start.Row(y), mask.data(), mask.size());
}

void ChannelMix(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, int32_t W, int32_t H, int32_t, int32_t,
                int32_t p) {
  // The order of the components, fixed for a transition; the generator is given back at once.
  int32_t c1, c2;
  {
    RandomStateScope seed(PictureSeed(Picture));
    c1 = Random(3);
    do c2 = Random(3);
    while (c2 == c1);
  }
  const int32_t c3 = 3 - c1 - c2;
  // Each third fades one component over completely (alpha 256 at p = 33, 66 and 99); the ones
  // before it take the new picture's values.
  int32_t alpha[3] = {0, 0, 0};
  if (p <= 33) {
    alpha[c1] = MulDiv(256, p, 33);
  } else if (p <= 66) {
    alpha[c1] = 256;
    alpha[c2] = MulDiv(256, p - 33, 33);
  } else {
    alpha[c1] = alpha[c2] = 256;
    alpha[c3] = MulDiv(256, p - 66, 33);
  }
  const ComponentBlend blend(alpha);
  for (int32_t y = H - 1; y >= 0; --y) blend.Row(Screen.Row(y), Start.Row(y), Picture.Row(y), W);
}

// Pixelate stretches its source onto the screen it may read from: it draws on the starting image
// in Screen itself.
constexpr EffectRow kRows[] = {{168, Pixelate},
                               FrameRow<Dissolve>(169),
                               FrameRow<RandomBarsHorizontal>(170),
                               FrameRow<RandomBarsVertical>(171),
                               FrameRow<ChannelMix>(172)};

}  // namespace

std::span<const EffectRow> PixelEffectRows() { return kRows; }

}  // namespace tarnix

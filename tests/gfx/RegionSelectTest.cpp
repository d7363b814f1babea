/*
 * Checks SelectThroughRegion pixel by pixel against Region::Contains, for regions ranging from
 * empty to covering the whole bitmap. Each region is tried with a separate destination and with
 * the destination also serving as the outside source. The three source patterns differ at every
 * byte, so a pixel from the wrong bitmap cannot pass unnoticed.
 */
#include "toolkit/gfx/RegionSelect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tarnix {
namespace {

Bitmap Filled(int32_t w, int32_t h, uint8_t salt) {
  // The salt shifts the whole pattern, modulo 256. At byte 10 of row 2 the salts 1, 90 and 200
  // give 77, 166 and 20.
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t i = 0; i < 3 * w; ++i) b.Row(y)[i] = uint8_t(i * 7 + y * 3 + salt);
  return b;
}

// Regions with few and with many spans per row, reaching outside the bitmap on every side.
std::vector<Region> Regions() {
  std::vector<Rect> bars, grid;
  // Bars 3 wide with gaps of 3, taller than the bitmap, put many spans on each row.
  for (int32_t x = -3; x < 70; x += 6) bars.push_back({x, -4, x + 3, 50});
  for (int32_t y = -2; y < 50; y += 5)
    for (int32_t x = -2; x < 70; x += 4) grid.push_back({x, y, x + 2, y + 3});
  return {Region(), Region::FromRect({-5, 3, 20, 9}), Region::Ellipse({-10, -10, 40, 30}), Region::FromRects(bars),
          Region::FromRects(grid), Region::FromRect({-100, -100, 200, 200})};
}

TEST(RegionSelect, TakesTheRegionFromOneBitmapAndTheRestFromTheOther) {
  const int32_t w = 61, h = 43;
  const Bitmap inside = Filled(w, h, 1), outside = Filled(w, h, 90), start = Filled(w, h, 200);
  for (const Region& region : Regions()) {
    Bitmap both(start), inPlace(start);
    SelectThroughRegion(both, inside, outside, region);
    // Here pixels outside the region must keep their starting value, since the destination is its
    // own outside source.
    SelectThroughRegion(inPlace, inside, inPlace, region);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool in = region.Contains(x, y);
        ASSERT_EQ(std::memcmp(both.Row(y) + 3 * x, (in ? inside : outside).Row(y) + 3 * x, 3), 0) << x << "," << y;
        ASSERT_EQ(std::memcmp(inPlace.Row(y) + 3 * x, (in ? inside : start).Row(y) + 3 * x, 3), 0) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace tarnix

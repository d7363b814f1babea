#include "transitions/effects/EffectDrawing.h"

#include <numbers>
#include <utility>

#include "toolkit/gfx/RegionSelect.h"

namespace tarnix {

uint32_t PictureSeed(const Bitmap& Picture) {
  // Identities count up from one bitmap to the next; mixing their bits (a 64-bit finaliser) gives
  // neighbouring transitions unrelated patterns and directions.
  uint64_t z = Picture.Id() + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t(z ^ (z >> 31));
}

void RevealRegion(Bitmap& Screen, const Bitmap& Start, const Bitmap& Picture, const Region& R) {
  // Selecting R as the clip and dropping it afterwards leaves no clip, whatever was selected.
  Screen.SelectNoClip();
  SelectThroughRegion(Screen, Picture, Start, R);
}

Region RectsRegion(const TComplexRegion& Rects) {
  std::optional<Region> region = Rects.CreateRegion();
  return region ? std::move(*region) : Region();
}

long double TurnAngle(int32_t Progress, uint32_t Seed) {
  const long double theta = Progress * std::numbers::pi_v<long double> / 50;
  return Seed % 2 ? -theta : theta;
}

}  // namespace tarnix

#include "transitions/StyleNotation.h"

namespace tarnix {
namespace {

// The roll width of the unroll styles along one axis: half the unrolled extent at first, a tenth
// of the picture in mid-course, and the half of what remains near the end.
int64_t RollWidth(int32_t extent, int32_t scaled) {
  const int32_t fifth = extent / 5;
  if (scaled < fifth) return scaled / 2;
  if (scaled + fifth > extent) return (extent - scaled) / 2;
  return extent / 10;
}

}  // namespace

TermValues ComputeTermValues(const FrameVariables& v) {
  TermValues values{};
  const int64_t W = v.W, H = v.H, sw = v.sw, sh = v.sh, rw = v.rw, rh = v.rh;
  values[kOne] = 1;
  values[kW] = W;
  values[kH] = H;
  values[kP] = v.p;
  values[kSw] = sw;
  values[kSh] = sh;
  values[kRw] = rw;
  values[kRh] = rh;
  values[kHw] = sw / 2;
  values[kHh] = sh / 2;
  values[kCx] = (W + sw) / 2;
  values[kCy] = (H + sh) / 2;
  values[kMx] = rw / 2;
  values[kMy] = rh / 2;
  values[kQx] = W / 2 + 1;
  values[kQy] = H / 2 + 1;
  values[kHalfW] = W / 2;
  values[kHalfH] = H / 2;
  values[kTwentiethW] = W / 20;
  values[kTwentiethH] = H / 20;
  values[kRollX] = RollWidth(v.W, v.sw);
  values[kRollY] = RollWidth(v.H, v.sh);
  values[kBand] = v.Band;
  values[kFifthSw] = sw / 5;
  values[kThreeHalvesW] = 3 * W / 2;
  values[kThreeHalvesH] = 3 * H / 2;
  values[kNineFifthsSw] = 9 * sw / 5;
  values[kNineFifthsSh] = 9 * sh / 5;
  values[kNineFifthsRw] = 9 * rw / 5;
  values[kNineFifthsRh] = 9 * rh / 5;
  return values;
}

}  // namespace tarnix

#pragma once
#include <cstdint>

#include "toolkit/base/MulDiv.h"

namespace tarnix {

// The per-frame quantities every style is drawn from. The scaled sizes keep the picture's aspect
// ratio and are computed from its longer side.
struct FrameVariables {
  int32_t W = 0, H = 0;   // picture size
  int32_t p = 0;          // progress 0..100
  int32_t sw = 0, sh = 0; // progress-scaled width and height
  int32_t rw = 0, rh = 0; // remaining: W - sw, H - sh
  int32_t Band = 0;       // MulDiv(max(W, H), Step, 90)
};

inline FrameVariables ComputeFrameVariables(int32_t W, int32_t H, int32_t progress, int32_t step) {
  FrameVariables v;
  v.W = W;
  v.H = H;
  v.p = progress;
  int32_t longer;
  if (W >= H) {
    v.sw = MulDiv(W, progress, 100);
    v.sh = MulDiv(v.sw, H, W);
    longer = W;
  } else {
    v.sh = MulDiv(H, progress, 100);
    v.sw = MulDiv(v.sh, W, H);
    longer = H;
  }
  v.rw = W - v.sw;
  v.rh = H - v.sh;
  v.Band = MulDiv(longer, step, 90);
  return v;
}

}  // namespace tarnix

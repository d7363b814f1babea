#include <random>

#include "bench/FrameSizes.h"
#include "toolkit/gfx/Bilinear.h"
#include "toolkit/gfx/BlurredCover.h"

using namespace tarnix;

namespace {

Bitmap Photo(int w, int h) {
  std::mt19937 rng(5);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int k = 0; k < w * 3; ++k) b.Row(y)[k] = uint8_t(k / 7 + y / 3 + int(rng() % 16));
  return b;
}

// One frame of a picture resting under pan and zoom: the screen drawn from a rectangle of the
// screen-sized picture at 108 %, at a place that is not whole pixels.
void PanZoomFrame(benchmark::State& state, int w, int h) {
  const Bitmap picture = Photo(w, h);
  Bitmap frame(w, h);
  BilinearScaler scaler;
  const SourceRect r{w * 0.031, h * 0.047, w / 1.08, h / 1.08};
  for (auto _ : state) {
    scaler.Draw(frame, picture, r);
    benchmark::ClobberMemory();
  }
}

// The blurred backdrop of a 4:3 picture fitted to the screen, made once per picture at load.
void BlurredBackdrop(benchmark::State& state, int w, int h) {
  const Bitmap picture = Photo(h * 4 / 3, h);
  Bitmap backdrop(w, h);
  BilinearScaler scaler;
  for (auto _ : state) {
    BlurredCover(backdrop, picture, scaler);
    benchmark::ClobberMemory();
  }
}

}  // namespace

static const bool registered = RegisterAtFrameSizes("panzoom", PanZoomFrame) &&
                               RegisterAtFrameSizes("blurredbackdrop", BlurredBackdrop);

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "bench/FrameSizes.h"
#include "toolkit/gfx/Bilinear.h"
#include "toolkit/gfx/BlurredCover.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

using namespace tarnix;

namespace {

Bitmap Photo(int w, int h) {
  std::mt19937 rng(5);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int k = 0; k < w * 3; ++k) b.Row(y)[k] = uint8_t(k / 7 + y / 3 + int(rng() % 16));
  return b;
}

// One frame of a 4:3 picture resting under pan and zoom on a 16:9 screen with a caption, as the
// control draws it while idle: the frame from the moving picture, the caption laid over it, and
// the synchronous repaint of the window.
void PanZoomFrame(benchmark::State& state, int w, int h) {
  char folder[] = "/tmp/tarnix-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string file = std::string(folder) + "/picture.png";
  SavePng(Photo(h * 4 / 3, h), file);
  EventLoop loop;
  HeadlessWindow window(loop, w, h);
  TTarnixscreen control(loop, &window);
  control.SetAlign(TAlign::alClient);
  control.SetAutoSize(false);
  control.SetCenter(true);
  control.SetColor(0);
  control.PanZoom = true;
  control.CaptionText = "Harbour at dawn";
  control.CaptionPosition = 3;
  control.CaptionFont.Size = 20;
  control.CaptionFont.Outline = true;
  control.LoadPicture(file);
  std::remove(file.c_str());
  rmdir(folder);
  control.SetStyle(0);
  control.Execute();
  loop.RunUntil([&] { return !control.Busy(); });
  int k = 0;
  for (auto _ : state) control.DrawPanZoomFrame((k++ % 1000) / 999.0);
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

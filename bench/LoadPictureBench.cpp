#include <string>

#include "bench/CameraJpeg.h"
#include "bench/FrameSizes.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// Loading and preparing a picture for a control of the frame size, as the show does before every
// transition: decode, fit, centre, pad. With `readAhead` the picture was decoded on the worker while
// the one before rested (not timed), which leaves the UI thread what a step by key waits for.
void LoadAndPrepare(benchmark::State& state, const std::string& file, int w, int h, bool readAhead = false) {
  EventLoop loop;
  HeadlessWindow window(loop, w, h);
  TTarnixscreen control(loop, &window);
  control.SetAlign(TAlign::alClient);
  control.SetAutoSize(false);
  control.SetColor(0);
  for (auto _ : state) {
    if (readAhead) {
      state.PauseTiming();
      control.ReadAhead(file);
      control.ReadAheadWorker().Wait();
      state.ResumeTiming();
    }
    control.LoadPicture(file);
    benchmark::DoNotOptimize(control.Picture().Width());
  }
  if (control.Picture().Height() != h) state.SkipWithError("the picture did not load");
}

const bool registered =
    RegisterAtFrameSizes("LoadPicture", [](benchmark::State& s, int w, int h) { LoadAndPrepare(s, CameraJpeg(), w, h); }) &&
    RegisterAtFrameSizes("LoadPictureReadAhead",
                         [](benchmark::State& s, int w, int h) { LoadAndPrepare(s, CameraJpeg(), w, h, true); }) &&
    RegisterAtFrameSizes("LoadPictureWebp",
                         [](benchmark::State& s, int w, int h) { LoadAndPrepare(s, SquarePicture("webp"), w, h); }) &&
    RegisterAtFrameSizes("LoadPicturePng",
                         [](benchmark::State& s, int w, int h) { LoadAndPrepare(s, SquarePicture("png"), w, h); });

}  // namespace
}  // namespace tarnix

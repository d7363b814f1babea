#include <string>

#include "bench/CameraJpeg.h"
#include "bench/FrameSizes.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// Loading and preparing a camera picture for a control of the frame size, as the show does
// before every transition: decode, fit, centre, pad.
void LoadCameraPicture(benchmark::State& state, int w, int h) {
  const std::string& file = CameraJpeg();
  EventLoop loop;
  HeadlessWindow window(loop, w, h);
  TTarnixscreen control(loop, &window);
  control.SetAlign(TAlign::alClient);
  control.SetAutoSize(false);
  control.SetColor(0);
  for (auto _ : state) {
    control.LoadPicture(file);
    benchmark::DoNotOptimize(control.Picture().Width());
  }
  if (control.Picture().Height() != h) state.SkipWithError("the picture did not load");
}

const bool registered = RegisterAtFrameSizes("LoadPicture", LoadCameraPicture);

}  // namespace
}  // namespace tarnix

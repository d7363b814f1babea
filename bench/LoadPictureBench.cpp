#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/FrameSizes.h"
#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// Writes a 6000 x 4000 JPEG (24 megapixels, a camera's size) once per run: smooth gradients
// with grain, so that it decodes like a photograph rather than a flat colour.
const std::string& CameraJpeg() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tarnix-bench-camera-" + std::to_string(::getpid()) + ".jpg"))
            .string();
    constexpr int w = 6000, h = 4000;
    Bitmap photo(w, h);
    uint32_t grain = 12345;
    for (int y = 0; y < h; ++y) {
      uint8_t* row = photo.Row(y);
      for (int x = 0; x < w; ++x) {
        grain = grain * 1664525u + 1013904223u;
        const int n = int(grain >> 28) - 8;
        row[size_t(x) * 3 + 2] = uint8_t(std::clamp(x * 255 / w + n, 0, 255));
        row[size_t(x) * 3 + 1] = uint8_t(std::clamp(y * 255 / h + n, 0, 255));
        row[size_t(x) * 3] = uint8_t(std::clamp(((x + y) / 16) % 256 + n, 0, 255));
      }
    }
    testing::WriteJpeg(file, photo);
    std::atexit([] { std::filesystem::remove(CameraJpeg()); });
    return file;
  }();
  return path;
}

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

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "bench/FrameSizes.h"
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
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * 3);
    uint32_t grain = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
      const int y = int(cinfo.next_scanline);
      for (int x = 0; x < w; ++x) {
        grain = grain * 1664525u + 1013904223u;
        const int n = int(grain >> 28) - 8;
        row[size_t(x) * 3] = JSAMPLE(std::clamp(x * 255 / w + n, 0, 255));
        row[size_t(x) * 3 + 1] = JSAMPLE(std::clamp(y * 255 / h + n, 0, 255));
        row[size_t(x) * 3 + 2] = JSAMPLE(std::clamp(((x + y) / 16) % 256 + n, 0, 255));
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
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

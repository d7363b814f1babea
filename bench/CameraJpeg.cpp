#include "bench/CameraJpeg.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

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

}  // namespace tarnix

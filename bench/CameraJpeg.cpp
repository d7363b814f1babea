/*
 * Draws large synthetic pictures and writes them to the temporary folder for the benchmarks to
 * load. Each picture is made on the first request for it, and static storage keeps its path, so
 * later calls return at once without encoding again.
 */
#include "bench/CameraJpeg.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {

namespace {

// The process id keeps runs that overlap from writing to each other's files.
std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tarnix-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

Bitmap Photo(int w, int h) {
  Bitmap photo(w, h);
    uint32_t grain = 12345;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = photo.Row(y);
    for (int x = 0; x < w; ++x) {
      // A fixed start value and wrapping unsigned arithmetic give the same grain on every run. The
      // top four bits, less 8, make n run from -8 to 7.
      grain = grain * 1664525u + 1013904223u;
      const int n = int(grain >> 28) - 8;
      // Without the clamp, a sum of -8 at the left edge would wrap to 248.
      row[size_t(x) * 3 + 2] = uint8_t(std::clamp(x * 255 / w + n, 0, 255));
      row[size_t(x) * 3 + 1] = uint8_t(std::clamp(y * 255 / h + n, 0, 255));
      row[size_t(x) * 3] = uint8_t(std::clamp(((x + y) / 16) % 256 + n, 0, 255));
    }
  }
  return photo;
}

}  // namespace

const std::string& CameraJpeg() {
  static const std::string path = [] {
    const std::string file = TempFile("camera.jpg");
    testing::WriteJpeg(file, Photo(6000, 4000));
    std::atexit([] { std::filesystem::remove(CameraJpeg()); });
    return file;
  }();
  return path;
}

const std::string& CameraJpegWithThumbnail() {
  static const std::string path = [] {
    const std::string file = TempFile("camera-thumbnail.jpg");
    const Bitmap photo = Photo(6000, 4000);
    // The 3:2 picture in a 4:3 thumbnail between black bars, as cameras embed it.
    Bitmap thumbnail(160, 120, RGB(0, 0, 0));
    // 160 wide at 3:2 is about 107 rows: 6 to 113, leaving bars of 6 and 7.
    SmoothStretchDraw(thumbnail, {0, 6, 160, 113}, photo);
    testing::WriteJpegWithThumbnail(file, photo, testing::JpegBytes(thumbnail));
    std::atexit([] { std::filesystem::remove(CameraJpegWithThumbnail()); });
    return file;
  }();
  return path;
}

const std::string& SquarePicture(const std::string& format) {
  static std::map<std::string, std::string> written;
  auto [at, added] = written.try_emplace(format);
  if (added) {
    at->second = TempFile("square." + format);
    if (!testing::SaveWithRegistry(at->second, Photo(4096, 4096), format))
      throw std::runtime_error("cannot write a " + format + " picture");
    // One handler is enough: it reads the map at exit, so formats added later are removed too.
    if (written.size() == 1)
      std::atexit([] {
        for (const auto& entry : written) std::filesystem::remove(entry.second);
      });
  }
  // The reference stays valid when other formats are added, as a std::map does not move its
  // entries.
  return at->second;
}

}  // namespace tarnix

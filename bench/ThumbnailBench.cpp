// The maker's thumbnail of a camera photograph, as its worker makes one for each picture in the
// list: 2,000 photographs take 2,000 times this, off the window's thread. Compare with
// memcpy/1920x1080 of the same run.
#include <benchmark/benchmark.h>

#include "bench/CameraJpeg.h"
#include "tools/maker/ThumbnailQueue.h"

namespace tarnix {
namespace {

void MakerThumbnail(benchmark::State& state) {
  const std::string& file = CameraJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(MakeThumbnail(file, 64).Width());
}
BENCHMARK(MakerThumbnail)->Name("MakerThumbnail/6000x4000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnix

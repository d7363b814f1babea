// The maker's thumbnails of camera photographs, as its workers make one for each picture in the
// list: one photograph without and one with the thumbnail its camera embedded, and the time to
// fill a list of 200 such photographs with one worker and with as many as the machine gives it.
// Compare with memcpy/1920x1080 of the same run.
#include <benchmark/benchmark.h>

#include "bench/CameraJpeg.h"
#include "tools/maker/ThumbnailQueue.h"

namespace tarnix {
namespace {

constexpr int32_t kSize = 64;  // the list's thumbnails
constexpr int kListed = 200;

void MakerThumbnail(benchmark::State& state, const std::string& (*photo)()) {
  const std::string& file = photo();
  for (auto _ : state) benchmark::DoNotOptimize(MakeThumbnail(file, kSize).Width());
}
BENCHMARK_CAPTURE(MakerThumbnail, plain, CameraJpeg)->Name("MakerThumbnail/6000x4000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakerThumbnail, embedded, CameraJpegWithThumbnail)
    ->Name("MakerThumbnail/6000x4000+exif160x120")
    ->Unit(benchmark::kMillisecond);

// The list asks for each path once, so the photograph is named by 200 different paths ("./" steps).
void MakerThumbnailList(benchmark::State& state, const std::string& (*photo)()) {
  const std::string& file = photo();
  const size_t slash = file.rfind('/');
  std::vector<std::string> paths;
  std::string steps;
  for (int i = 0; i < kListed; ++i, steps += "./") paths.push_back(file.substr(0, slash + 1) + steps + file.substr(slash + 1));
  for (auto _ : state) {
    ThumbnailQueue queue(kSize, {}, int32_t(state.range(0)));
    for (const std::string& path : paths) queue.Request(path);
    queue.WaitIdle();
    size_t made = 0;
    for (const Thumbnail& thumbnail : queue.TakeReady()) made += thumbnail.error.empty() ? 1 : 0;
    if (made != paths.size()) state.SkipWithError("a thumbnail of the list failed");
  }
}

void ListArguments(benchmark::internal::Benchmark* b) {
  b->ArgName("workers")->Arg(1);
  if (ThumbnailQueue::MachineWorkers() > 1) b->Arg(ThumbnailQueue::MachineWorkers());
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK_CAPTURE(MakerThumbnailList, plain, CameraJpeg)->Name("MakerThumbnailList/200x6000x4000")->Apply(ListArguments);
BENCHMARK_CAPTURE(MakerThumbnailList, embedded, CameraJpegWithThumbnail)
    ->Name("MakerThumbnailList/200x6000x4000+exif160x120")
    ->Apply(ListArguments);

}  // namespace
}  // namespace tarnix

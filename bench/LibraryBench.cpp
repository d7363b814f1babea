// The live picture library over 100,000 pictures in 1,000 folders (empty files: only names count
// here): a full walk, a first scan without a cache (walk + cache written), a start from the cache,
// and the memory the list of 100,000 entries takes (counter "list_MB", goal under 30).
// The tree is made once per run in the temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "library/FolderWalker.h"
#include "library/PictureLibrary.h"
#include "library/PicturePaths.h"

namespace tarnix {
namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 1000, kPerFolder = 100;

// Photo-like names in camera folders: "2019/2019-07-14 Trip 123/IMG_20190714_123456.jpg".
class BenchTree {
 public:
  BenchTree() {
    root_ = (fs::temp_directory_path() / ("tarnix-bench-library-" + std::to_string(::getpid()))).string() + "/";
    for (int folder = 0; folder < kFolders; ++folder) {
      char name[64];
      std::snprintf(name, sizeof name, "%d/%d-%02d-%02d Trip %d/", 2000 + folder / 50, 2000 + folder / 50,
                    folder % 12 + 1, folder % 28 + 1, folder);
      const std::string dir = root_ + name;
      fs::create_directories(dir);
      for (int i = 0; i < kPerFolder; ++i) {
        std::snprintf(name, sizeof name, "IMG_%08d_%06d.jpg", 20000101 + folder, i * 37);
        ::close(::open((dir + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
      }
    }
    cache_ = root_.substr(0, root_.size() - 1) + "-cache/";
  }
  ~BenchTree() {
    std::error_code error;
    fs::remove_all(root_, error);
    fs::remove_all(cache_, error);
  }
  const std::string& Root() const { return root_; }
  const std::string& Cache() const { return cache_; }

 private:
  std::string root_, cache_;
};

const BenchTree& Tree() {
  static BenchTree tree;
  return tree;
}

void LibraryWalk(benchmark::State& state) {
  const BenchTree& tree = Tree();
  size_t memory = 0, count = 0;
  for (auto _ : state) {
    PicturePaths paths;
    FolderWalk walk;
    walk.onPicture = [&](const std::string& folder, const std::string& name) { paths.Add(folder, name); };
    WalkPictureFolder(tree.Root(), walk);
    count = paths.Count();
    memory = paths.MemoryUse();
  }
  state.counters["pictures"] = double(count);
  state.counters["list_MB"] = double(memory) / (1024.0 * 1024.0);
}
BENCHMARK(LibraryWalk)->Unit(benchmark::kMillisecond);

// Cold: no cache yet (the scan walks and writes it). Warm: the list comes from the cache, and the
// walk behind it finds nothing new.
void LibraryScan(benchmark::State& state, bool warm) {
  const BenchTree& tree = Tree();
  size_t count = 0, memory = 0;
  for (auto _ : state) {
    if (!warm) fs::remove_all(tree.Cache());
    PictureLibrary library({{tree.Root(), true}}, {tree.Cache(), nullptr});
    library.WaitUntilScanned();
    count = library.Count();
    memory = library.MemoryUse();
  }
  state.counters["pictures"] = double(count);
  state.counters["list_MB"] = double(memory) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(LibraryScan, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryScan, warm, true)->Unit(benchmark::kMillisecond);

// How soon the first picture is there to show: from creating the library to Count() > 0.
void LibraryFirstPicture(benchmark::State& state, bool warm) {
  const BenchTree& tree = Tree();
  for (auto _ : state) {
    if (!warm) fs::remove_all(tree.Cache());
    PictureLibrary library({{tree.Root(), true}}, {tree.Cache(), nullptr});
    while (library.Count() == 0 && library.Scanning()) std::this_thread::yield();
    state.PauseTiming();
    library.WaitUntilScanned();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(LibraryFirstPicture, cold, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryFirstPicture, warm, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnix

// Tiny files that declare huge pictures: the time each takes to be refused, and what one refusal
// adds to the peak address space (VmPeak) of a fresh child process, in MiB.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/gfx/Picture.h"

namespace tarnix {
namespace {

bool Refused(const std::string& path) {
  try {
    Picture p;
    p.LoadFromFile(path);
    return false;
  } catch (const TGraphicError&) {
    return true;
  }
}

// Kilobytes of VmPeak in /proc/self/status.
long PeakKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long kib = -1;
  char line[256];
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmPeak: %ld", &kib) == 1) break;
  if (status) std::fclose(status);
  return kib;
}

// The growth of VmPeak over one refusal, measured in a child so that earlier runs do not hide it.
double ReservedMiB(const std::string& path) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const long before = PeakKiB();
    Refused(path);
    const long grown = PeakKiB() - before;
    if (::write(pipeFds[1], &grown, sizeof grown) != sizeof grown) ::_exit(1);
    ::_exit(0);
  }
  long grown = -1;
  if (::read(pipeFds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  ::waitpid(child, nullptr, 0);
  return double(grown) / 1024.0;
}

void RefuseTinyPicture(benchmark::State& state, const testing::TinyHugePicture& picture) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tarnix-bench-" + std::to_string(::getpid()) + "-" + picture.name))
                               .string();
  picture.write(path);
  for (auto _ : state)
    if (!Refused(path)) state.SkipWithError("the picture loaded");
  state.counters["reserved_MiB"] = ReservedMiB(path);
  std::filesystem::remove(path);
}

const bool registered = [] {
  for (const testing::TinyHugePicture& t : testing::TinyHugePictures())
    benchmark::RegisterBenchmark((std::string("RefuseTinyPicture/") + t.name).c_str(),
                                 [&t](benchmark::State& s) { RefuseTinyPicture(s, t); })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace tarnix

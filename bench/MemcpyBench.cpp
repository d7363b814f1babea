#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/FrameSizes.h"

// The yardstick: one plain copy of a 24-bit frame with 4-byte row padding.
static void CopyFrame(benchmark::State& state, int w, int h) {
  const size_t bytes = size_t((w * 3 + 3) & ~3) * h;
  std::vector<unsigned char> src(bytes, 1), dst(bytes, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
static const bool registered = RegisterAtFrameSizes("memcpy", CopyFrame);

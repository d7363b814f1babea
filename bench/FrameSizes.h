#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>

// Registers a benchmark at the two frame sizes every figure is compared at, named <name>/<W>x<H>,
// so each figure can be paired with memcpy/<W>x<H> of the same run.
inline bool RegisterAtFrameSizes(const std::string& name, std::function<void(benchmark::State&, int, int)> fn) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
    benchmark::RegisterBenchmark((name + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                 [fn, w = w, h = h](benchmark::State& s) { fn(s, w, h); });
  return true;
}

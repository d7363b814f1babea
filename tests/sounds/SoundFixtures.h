#pragma once
// Helpers for tests that play the generated sounds (see CMakeLists.txt beside this file).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tarnix::testing {

// The folder of the generated sounds, ending with "/".
inline std::string SoundsFolder() { return TARNIX_SOUNDS; }

// What a raw PCM file (16-bit signed, interleaved stereo) holds.
struct PcmSummary {
  int64_t frames = 0;  // samples per channel
  int peak = 0;        // largest absolute sample value
};

inline PcmSummary SummarisePcm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  PcmSummary summary;
  int16_t sample[2];
  while (in.read(reinterpret_cast<char*>(sample), sizeof sample)) {
    ++summary.frames;
    for (int16_t s : sample) summary.peak = std::max(summary.peak, std::abs(int(s)));
  }
  return summary;
}

// Waits until `done` holds, checking every millisecond, for at most `limit` of real time: the
// decoder's and the media engine's threads run on the real clock, beyond the test's control.
// True when `done` came to hold.
inline bool WaitForThreads(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Leak checking ignores this thread's allocations while one exists. Opening the system's sound
// output loads and unloads the outputs' own libraries, which leave allocations behind that are
// theirs to free.
struct LeakCheckPause {
#ifdef __SANITIZE_ADDRESS__
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#else
  // Without the leak checker the pause does nothing; a destructor of its own keeps the compiler
  // from calling the pause an unused variable.
  ~LeakCheckPause() {}
#endif
};

}  // namespace tarnix::testing

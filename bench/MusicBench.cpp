// Background music figures: the decoder's CPU time per second of music, and the time from the end
// of one MP3 track being reported to the next track's first sound (beyond the player's 1000 ms
// timer, which the track-end report waits for). Sound goes to the PCM-file device on /dev/null.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "decoder/MpegDll.h"
#include "music/MusicModule.h"
#include "package/RunState.h"
#include "toolkit/base/DynamicLibrary.h"
#include "toolkit/ui/EventLoop.h"

namespace {

using namespace tarnix;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <typename Done>
void WaitFor(Done done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// 30 s of 128 kbit/s stereo decoded and played into /dev/null, as fast as it decodes.
void DecoderCpuPerMusicSecond(benchmark::State& state) {
  DynamicLibrary library(std::string(TARNIX_DECODER_FOLDER) + "libmpegdll.so");
  auto init = library.Function<MpegDllInit>("init");
  auto open = library.Function<MpegDllOpen>("Open");
  auto setOutput = library.Function<MpegDllSetOutputDevice>("SetOutputDevice");
  auto play = library.Function<MpegDllPlay>("Play");
  auto length = library.Function<MpegDllGetLength>("GetLength");
  auto deinit = library.Function<MpegDllDeinit>("deinit");
  if (!init || !init()) return state.SkipWithError("no decoder library");
  open((std::string(TARNIX_SOUNDS) + "long.mp3").c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  const double musicSeconds = length() / 1000.0;
  double cpu = 0;
  for (auto _ : state) {
    setOutput(MPEGDLL_DEVICE_PCM_FILE, "/dev/null");
    uint8_t ended = 0;
    const double before = ProcessCpuSeconds();
    if (play(0, 0, &ended) != 0) return state.SkipWithError("cannot play");
    WaitFor([&] { return __atomic_load_n(&ended, __ATOMIC_ACQUIRE) != 0; });
    cpu += ProcessCpuSeconds() - before;
  }
  deinit();
  const double perMusicSecond = cpu / (musicSeconds * double(state.iterations()));
  state.counters["cpu_ms_per_music_s"] = perMusicSecond * 1e3;
  state.counters["percent_of_core"] = perMusicSecond * 100;
}
BENCHMARK(DecoderCpuPerMusicSecond)->Name("music/decoder_cpu")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A packaged saver with two MP3s: the end of a track as the player reports it, through StartMusic,
// to the next track's first samples written by the decoder.
void GapBetweenTracks(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarnix-bench-music";
  std::filesystem::create_directories(folder);
  for (const char* name : {"a.mp3", "b.mp3"})
    std::filesystem::copy_file(std::string(TARNIX_SOUNDS) + "tone.mp3", folder / name,
                               std::filesystem::copy_options::overwrite_existing);
  ManualClock clock;
  EventLoop loop(clock);
  ResetRunState();
  PackagePresent = true;
  TempFolder = folder.string() + "/";
  SystemFolder = TARNIX_DECODER_FOLDER;
  SaverSetting.MusicList = {TempFolder + "a.mp3", TempFolder + "b.mp3"};
  SetMusicPcmOutput("/dev/null");
  SetMusicLoop(loop);
  StartMusic();
  TMPEGPlayer* player = Music().Mp3Player.get();
  if (!player || !player->Opened()) return state.SkipWithError("no MP3 playback");
  for (auto _ : state) {
    state.PauseTiming();
    WaitFor([&] { return player->Ended() || !player->Playing(); });
    state.ResumeTiming();
    player->OnPlayEnd(*player);  // what the position timer's tick does once it sees the end
    WaitFor([&] { return player->ReadPosition() > 0 || player->Ended() || !player->Playing(); });
  }
  ShutDownMusic();
  SetMusicPcmOutput("");
  ResetRunState();
  std::filesystem::remove_all(folder);
}
BENCHMARK(GapBetweenTracks)->Name("music/track_gap")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

// The library's exported entry points. Each runs under one lock, so calls from several threads
// queue up instead of meeting inside the decoder, records its outcome for "LastError", and lets no
// failure leave the library: a C caller cannot catch a C++ exception, and none may end its process.
#include <cstring>
#include <mutex>
#include <string>

#include "decoder/Decoder.h"
#include "decoder/MpegDll.h"

#define MPEGDLL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex gate;
int32_t lastError = MPEGDLL_OK;

mpegdll::Decoder& TheDecoder() {
  // Destroyed when the library is unloaded or the process ends, which stops a playing thread.
  static mpegdll::Decoder decoder;
  return decoder;
}

// Runs one call that answers an MpegDllError code; returns that code.
template <typename Call>
int32_t Run(Call call) {
  std::lock_guard lock(gate);
  try {
    lastError = call(TheDecoder());
  } catch (...) {
    lastError = MPEGDLL_INTERNAL_ERROR;
  }
  return lastError;
}

// Runs one query; it cannot fail, so it clears the last error.
template <typename Query>
int32_t Ask(Query query) {
  std::lock_guard lock(gate);
  lastError = MPEGDLL_OK;
  return query(TheDecoder());
}

// A caller's zero-terminated name in a buffer of `capacity` bytes; longer names are refused.
bool NameFits(const char* name, size_t capacity) { return name && ::strnlen(name, capacity) < capacity; }

}  // namespace

MPEGDLL_EXPORT int32_t init(void) {
  return Run([](mpegdll::Decoder& d) { return d.Init(); }) == MPEGDLL_OK ? 1 : 0;
}

MPEGDLL_EXPORT void deinit(void) {
  Run([](mpegdll::Decoder& d) { return d.Deinit(); });
}

MPEGDLL_EXPORT void Open(const char* fileName, int32_t fromStream, MpegDllCallback, MpegDllCallback,
                         MpegDllCallback, MpegDllCallback, MpegDllCallback, MpegDllCallback, void*) {
  Run([&](mpegdll::Decoder& d) {
    if (fromStream != 0 || !NameFits(fileName, 512)) {
      d.Close();
      return int(MPEGDLL_INPUT_ERROR);
    }
    return d.Open(fileName);
  });
}

MPEGDLL_EXPORT void Pause(int32_t resume) {
  Run([&](mpegdll::Decoder& d) { return d.Pause(resume != 0); });
}

MPEGDLL_EXPORT void Restart(void) {
  Run([](mpegdll::Decoder& d) { return d.Restart(); });
}

MPEGDLL_EXPORT void Stop(void) {
  Run([](mpegdll::Decoder& d) { return d.Stop(); });
}

MPEGDLL_EXPORT void SetPriority(int32_t priority) {
  Run([&](mpegdll::Decoder& d) { return d.SetPriority(priority); });
}

MPEGDLL_EXPORT void SetOutputDevice(int32_t device, const char* fileName) {
  Run([&](mpegdll::Decoder& d) {
    if (fileName && !NameFits(fileName, 260)) return int(MPEGDLL_OUTPUT_FAILURE);
    return d.SetOutputDevice(device, fileName ? fileName : "");
  });
}

MPEGDLL_EXPORT int32_t Play(int32_t startMs, int32_t endMs, uint8_t* ended) {
  return Run([&](mpegdll::Decoder& d) { return d.Play(startMs, endMs, ended); }) == MPEGDLL_OK ? 0 : -1;
}

MPEGDLL_EXPORT void Close(void) {
  Run([](mpegdll::Decoder& d) { return d.Close(); });
}

MPEGDLL_EXPORT int32_t GetFrequency(void) {
  return Ask([](mpegdll::Decoder& d) { return d.Frequency(); });
}

MPEGDLL_EXPORT int32_t GetBitrate(void) {
  return Ask([](mpegdll::Decoder& d) { return d.Bitrate(); });
}

MPEGDLL_EXPORT int32_t GetLayer(void) {
  return Ask([](mpegdll::Decoder& d) { return d.Layer(); });
}

MPEGDLL_EXPORT int32_t GetPlayerMode(void) {
  return Ask([](mpegdll::Decoder& d) { return d.Mode(); });
}

MPEGDLL_EXPORT int32_t GetCurrentPos(void) {
  return Ask([](mpegdll::Decoder& d) { return d.PositionMs(); });
}

MPEGDLL_EXPORT int32_t GetLength(void) {
  return Ask([](mpegdll::Decoder& d) { return d.LengthMs(); });
}

MPEGDLL_EXPORT void ResetPlayerMode(void) {
  Ask([](mpegdll::Decoder& d) {
    d.ResetMode();
    return 0;
  });
}

MPEGDLL_EXPORT void Seek(int32_t positionMs) {
  Run([&](mpegdll::Decoder& d) { return d.Seek(positionMs); });
}

MPEGDLL_EXPORT int32_t LastError(void) {
  std::lock_guard lock(gate);
  return lastError;
}

#pragma once
// The state behind the library's entry points: one stream, one sound output and the thread that
// decodes the stream into the output. The entry points serialise every call; only the playback
// thread runs beside them, and it shares nothing but the flags, counters and mode below.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct mpg123_handle_struct;
struct out123_struct;

namespace mpegdll {

class Decoder {
 public:
  Decoder() = default;
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Each returns an MpegDllError code.
  int Init();
  int Deinit();
  int Open(const std::string& fileName);
  int SetPriority(int32_t priority);
  int SetOutputDevice(int32_t device, const std::string& fileName);
  int Play(int32_t startMs, int32_t endMs, uint8_t* ended);
  int Restart();
  int Stop();
  int Pause(bool resume);
  int Close();
  int Seek(int32_t positionMs);
  void ResetMode();

  int32_t Mode() const { return mode_.load(); }
  int32_t Frequency() const { return rate_; }
  int32_t Bitrate() const { return bitrate_; }
  int32_t Layer() const { return layer_; }
  int32_t PositionMs() const;
  int32_t LengthMs() const { return lengthMs_; }

 private:
  bool Opened() const { return mpg_ != nullptr; }
  bool Running() const;                 // playing or paused
  int StartOutput();                    // opens the output for the stream's format
  int StartThread();
  void JoinThread();                    // asks the thread to stop and waits for it
  // Joins a playback thread that has finished by itself. Every command calls it first, so that
  // once a command returns no thread of the library still writes the caller's Ended byte: the
  // caller may then write it without a lock.
  void JoinFinishedThread();
  int SeekSample(int64_t sample);
  void Run();                           // the playback thread
  void ApplyPriority(int tid) const;
  int32_t SamplesToMs(int64_t samples) const;
  int64_t MsToSamples(int32_t ms) const;

  out123_struct* out_ = nullptr;       // null until Init
  mpg123_handle_struct* mpg_ = nullptr;  // the open stream
  bool outputOpen_ = false;            // SetOutputDevice succeeded
  long rate_ = 0;
  int channels_ = 0;
  int encoding_ = 0;
  int32_t bitrate_ = 0, layer_ = 0, lengthMs_ = 0;
  int64_t startSample_ = 0;
  int64_t endSample_ = 0;              // 0: to the end
  uint8_t* ended_ = nullptr;           // the caller's flag from the last Play
  std::atomic<int32_t> priority_{0};
  std::atomic<int32_t> mode_{0};
  std::atomic<int64_t> played_{0};     // samples written since startSample_
  std::atomic<int> threadId_{0};       // kernel id of the running playback thread

  std::thread thread_;
  std::mutex mutex_;                   // guards the two requests below
  std::condition_variable wake_;
  bool stopRequested_ = false;
  bool pauseRequested_ = false;
};

}  // namespace mpegdll

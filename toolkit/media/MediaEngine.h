#pragma once
// The general media engine: plays one local file of any format the installed GStreamer plugins read,
// or one http, https or rtsp address, to the system's sound output. GStreamer runs its own threads;
// everything it reports is read from the pipeline's bus on the UI thread by a timer of the event loop
// (which is not a GLib main loop, so no bus watch would ever fire), and no UI-thread call waits for
// a GStreamer thread that might wait for the UI thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace tarnix {

class EventLoop;
class Timer;

// A medium that cannot be opened, or a media system that cannot start.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MediaEngine {
 public:
  enum class State { Closed, Stopped, Playing, Ended, Failed };

  // Raises MediaError when the media system cannot start.
  explicit MediaEngine(EventLoop& loop);
  ~MediaEngine();
  MediaEngine(const MediaEngine&) = delete;
  MediaEngine& operator=(const MediaEngine&) = delete;

  // Opens a local file and waits until it is ready to play; raises MediaError when it cannot be
  // played (missing, damaged, of a kind no plugin reads, or no sound output).
  void OpenFile(const std::string& path);
  // Opens an address and starts playing it; returns at once. Failures show later as Failed.
  void PlayAddress(const std::string& address);
  void Play();
  void Stop();   // pauses where it is
  void Close();

  // Each reads what the bus brought first.
  State GetState();
  int64_t PositionMs();  // the length once ended
  int64_t LengthMs();    // 0 while unknown (a live stream, or not yet known)

  // Called on the UI thread when playback reaches the end, as the last thing the engine does in
  // that timer tick: the handler may destroy the engine.
  void SetOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

  // The GStreamer element that plays the sound for engines created from now on; empty (the
  // default) means the system's sound output. Tests use "fakesink", which plays as fast as it can.
  static void SetAudioSink(const std::string& factoryName);

 private:
  void Start(const std::string& uri);
  void ReadBus();  // UI thread: takes every message the bus holds
  void OnBusTimer();

  EventLoop& loop_;
  std::unique_ptr<Timer> busTimer_;
  void* pipeline_ = nullptr;  // GstElement*: kept opaque so GStreamer stays inside this folder
  State state_ = State::Closed;
  int64_t endedLength_ = 0;
  std::function<void()> onEnd_;
  bool endPending_ = false;
};

}  // namespace tarnix

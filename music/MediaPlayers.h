#pragma once
// The three players of non-MP3 tracks, each a small adaptor over one media engine that answers
// the way the music module's poll reads it: the media-control player for local files, and the two
// web players for addresses (one for RealMedia kinds and rtsp, one for everything else).
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/media/MediaEngine.h"

namespace tarnix {

// The media-control player: opened on a local file, played with a completion notification.
class TMciPlayer {
 public:
  enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

  // `notify` runs when a track played with Play reaches its end; it may destroy this player.
  TMciPlayer(EventLoop& loop, std::function<void()> notify);
  std::string FileName;
  void Open();  // raises MediaError when the file cannot be played
  void Play();
  void Stop();
  void Close();
  TMPModes Mode();
  int64_t Position();  // ms
  int64_t Length();    // ms

 private:
  MediaEngine engine_;
};

// The web player for every address that is not RealMedia; starts playing once opened.
class TMediaPlayer2 {
 public:
  explicit TMediaPlayer2(EventLoop& loop) : engine_(loop) {}
  void Open(const std::string& address) { engine_.PlayAddress(address); }
  double Duration();         // seconds; 0 while unknown
  double CurrentPosition();  // seconds
  bool Streaming();          // the medium is still being played
  int32_t PlayState();       // 0 once stopped, ended or failed

 private:
  MediaEngine engine_;
};

// The web player for RealMedia kinds and rtsp addresses.
class TRealAudio {
 public:
  // Play states: 0 stopped, 1 contacting, 3 playing.
  explicit TRealAudio(EventLoop& loop) : engine_(loop) {}
  std::string Source;
  void DoPlay() { engine_.PlayAddress(Source); }
  int32_t GetPosition();  // ms
  int32_t GetPlayState();
  int32_t GetLength();    // ms; 0 while unknown

 private:
  MediaEngine engine_;
};

}  // namespace tarnix

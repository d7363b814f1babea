#pragma once
// TMPEGPlayer: plays an MP3 file through the decoder library libmpegdll.so, loaded at run time from
// the program's own library folders (trusted ones only). The library decodes on its own thread; the player starts and
// stops it and watches it from a UI-thread timer, which reports the position and the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "decoder/MpegDll.h"
#include "toolkit/base/DynamicLibrary.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {

class EventLoop;

// A failure of the player or of the decoder library: the message and the library's error code
// (0 for "MPEG library not loaded" and "Can't load MPEG library", 254 for a missing stream name).
class TMPEGError : public std::runtime_error {
 public:
  TMPEGError(const std::string& message, int32_t code) : std::runtime_error(message), ErrorCode(code) {}
  int32_t ErrorCode;
};

enum class TPlayPriority : uint8_t { Idle, Lowest, BelowNormal, Normal, AboveNormal, Highest, TimeCritical };
enum class TOutputDevice : uint8_t { wavemapper, pcmfile };

using TPosUpdateEvent = std::function<void(int32_t Pos, int32_t Len)>;
class TMPEGPlayer;
using TPlayerNotifyEvent = std::function<void(TMPEGPlayer& Sender)>;

// The message of a library error code; codes without one of their own get a numbered text.
std::string MPEGErrorMessage(int32_t code);

// The library file LoadDecoder loads for a PathToDLL, as a real path: the folder, "/" unless it ends
// in "/" or ":", and "libmpegdll.so", when that file exists and is trusted; with an empty PathToDLL,
// the first trusted one of the program's library folders. Empty when there is none.
std::string DecoderLibraryFile(const std::string& PathToDLL);

class TMPEGPlayer {
 public:
  // Plain construction; nothing is loaded. The position timer runs on `loop`.
  explicit TMPEGPlayer(EventLoop& loop);
  // Closes an open stream (the library's thread holds the address of Ended) and leaves the library
  // loaded until the process ends.
  virtual ~TMPEGPlayer();
  TMPEGPlayer(const TMPEGPlayer&) = delete;
  TMPEGPlayer& operator=(const TMPEGPlayer&) = delete;

  // Loads the library, requires all of its entry points, initialises it and creates the timer.
  void LoadDecoder();
  void OpenStream();
  void PlayStream();
  void PauseStream(bool Pause);
  void StopStream();
  void RestartStream();
  void CloseStream();
  int32_t ReadMode();
  int32_t ReadPosition();
  int32_t ReadLength();
  // The position timer's handler: reports the position, and the end once the library set Ended.
  virtual void PollDecoder();

  // Published properties.
  bool Seekable = false;  // stored only
  bool FromStream = false;
  TPlayPriority PlayerPriority() const;
  void SetPlayerPriority(TPlayPriority value);
  bool UseTimer = true;
  int32_t TimerFreq() const { return timerFreq_; }
  void SetTimerFreq(int32_t value);
  bool AutoPlay = false;
  const std::string& StreamName() const { return streamName_; }
  void SetStreamName(const std::string& value);
  TOutputDevice OutputDevice() const;
  void SetOutputDevice(TOutputDevice value);
  std::string OutFilename;
  std::string PathToDLL;
  int32_t StartPos = 0;
  int32_t EndPos = 0;
  int32_t PlayedXTimes() const { return playedXTimes_; }
  TPosUpdateEvent OnPosUpdate;
  TPlayerNotifyEvent OnPlayEnd;

  // State.
  bool Loaded() const { return library_ != nullptr; }
  bool Opened() const { return opened_; }
  bool Playing() const { return playing_; }
  bool Paused() const { return paused_; }
  bool Ended() const;
  int32_t DeviceCode() const { return deviceCode_; }
  int32_t PriorityValue() const { return priorityValue_; }
  int32_t TrackLength() const { return trackLength_; }
  int32_t LastErrorCode() const { return lastErrorCode_; }
  Timer* PositionTimer() const { return positionTimer_.get(); }

 private:
  struct EntryPoints {
    MpegDllInit init;
    MpegDllDeinit deinit;
    MpegDllOpen Open;
    MpegDllPause Pause;
    MpegDllRestart Restart;
    MpegDllStop Stop;
    MpegDllSetPriority SetPriority;
    MpegDllSetOutputDevice SetOutputDevice;
    MpegDllPlay Play;
    MpegDllClose Close;
    MpegDllGetFrequency GetFrequency;
    MpegDllGetBitrate GetBitrate;
    MpegDllGetLayer GetLayer;
    MpegDllGetPlayerMode GetPlayerMode;
    MpegDllGetCurrentPos GetCurrentPos;
    MpegDllGetLength GetLength;
    MpegDllResetPlayerMode ResetPlayerMode;
    MpegDllSeek Seek;
    MpegDllLastError LastError;
  };

  const EntryPoints& Library() const;  // raises when none is loaded
  void Check();                         // raises the library's last error
  void SetEnded(bool value);
  void StartTimer();                    // after playback starts

  EventLoop& loop_;
  std::unique_ptr<DynamicLibrary> library_;
  EntryPoints entry_{};
  std::unique_ptr<Timer> positionTimer_;
  std::string streamName_;
  int32_t deviceCode_ = 0;
  bool opened_ = false;
  bool playing_ = false;
  bool paused_ = false;
  uint8_t ended_ = 0;  // written by the library's thread through its address
  int32_t priorityValue_ = 0;
  int32_t timerFreq_ = 1000;
  int32_t playedXTimes_ = 0;
  int32_t trackLength_ = 0;
  int32_t lastErrorCode_ = 0;
};

}  // namespace tarnix

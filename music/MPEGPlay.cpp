/*
 * Drives a decoder library loaded at run time and tracks whether its stream is opened, playing or
 * paused. LoadDecoder must come first: Library throws while nothing is loaded, and Check turns an
 * error left by a library call into a TMPEGError. PlayStream opens the named stream if needed,
 * starts it the first time and restarts it later. The library's thread sets ended_ when playback
 * is over; PollDecoder, run by the timer, notices this and calls OnPlayEnd.
 */
#include "music/MPEGPlay.h"

#include <atomic>
#include <utility>
#include <vector>

#include "package/ProgramLibraries.h"
#include "platform/TrustedLibrary.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {

namespace {

// 0 and 2 are also indexes into the texts of MPEGErrorMessage. 254 lies past that table, so
// OpenStream gives its own text.
constexpr int32_t kNotLoaded = 0;
constexpr int32_t kNoStream = 254;
constexpr int32_t kIncorrectMode = 2;

// The thread-priority value handed to the library for each priority.
constexpr int32_t kPriorityValues[] = {-15, -2, -1, 0, 1, 2, 15};

// A library that was loaded once stays loaded until the process ends: a player may be destroyed,
// or give up on a library whose init failed, while the library still holds state of its own.
void KeepLoaded(std::unique_ptr<DynamicLibrary> library) {
  static std::vector<std::unique_ptr<DynamicLibrary>> kept;
  // Null is ignored, so the destructor and the first LoadDecoder may pass an empty library_.
  if (library) kept.push_back(std::move(library));
}

template <typename Fn>
bool Resolve(const DynamicLibrary& library, const char* name, Fn& fn) {
  fn = library.Function<Fn>(name);
  return fn != nullptr;
}

}  // namespace

std::string MPEGErrorMessage(int32_t code) {
  static const char* const messages[] = {"MPEG library not loaded", "Internal decoder error", "Incorrect mode",
                                         "Input stream error",      "Input stream is non-seekable",
                                         "Output device failure"};
  if (code >= 0 && code < int32_t(std::size(messages))) return messages[code];
  return "MPEG decoder error " + std::to_string(code);
}

std::string DecoderLibraryFile(const std::string& PathToDLL) {
  if (PathToDLL.empty()) return FindProgramLibrary(DecoderLibraryName);
  std::string folder = PathToDLL;
  // "plugins" becomes "plugins/" and already holds a slash; "plugins:" gets no slash here and
  // becomes "./plugins:" below.
  if (folder.back() != '/' && folder.back() != ':') folder += '/';
  // A name without a folder would send the loader through the system's library search path.
  if (folder.find('/') == std::string::npos) folder = "./" + folder;
  return TrustedLibraryFile(folder + DecoderLibraryName);
}

TMPEGPlayer::TMPEGPlayer(EventLoop& loop) : loop_(loop) {}

TMPEGPlayer::~TMPEGPlayer() {
  // The timer goes first, so no poll can reach the library while its stream is being closed.
  positionTimer_.reset();
  if (library_ && opened_) entry_.Close();
  KeepLoaded(std::move(library_));
}

const TMPEGPlayer::EntryPoints& TMPEGPlayer::Library() const {
  if (!library_) throw TMPEGError(MPEGErrorMessage(kNotLoaded), kNotLoaded);
  return entry_;
}

void TMPEGPlayer::Check() {
  lastErrorCode_ = Library().LastError();
  // Codes of 0 and below pass. lastErrorCode_ holds the result of the latest check, not of the
  // first failure.
  if (lastErrorCode_ > 0) throw TMPEGError(MPEGErrorMessage(lastErrorCode_), lastErrorCode_);
}

// ended_ is a plain byte because Play takes its address; the player's own reads and writes go
// through atomic_ref, as another thread writes it.
bool TMPEGPlayer::Ended() const { return std::atomic_ref<const uint8_t>(ended_).load() != 0; }

void TMPEGPlayer::SetEnded(bool value) { std::atomic_ref<uint8_t>(ended_).store(value ? 1 : 0); }

void TMPEGPlayer::LoadDecoder() {
  const std::string file = DecoderLibraryFile(PathToDLL);
  if (file.empty()) throw TMPEGError("Can't load MPEG library", kNotLoaded);
  auto library = std::make_unique<DynamicLibrary>(file);
  if (!library->Loaded()) throw TMPEGError("Can't load MPEG library", kNotLoaded);
  // The entry points stay local until init has succeeded, so a failed load leaves the library
  // loaded before, and its entry points, in place.
  EntryPoints e{};
  const bool complete =
      Resolve(*library, "init", e.init) && Resolve(*library, "deinit", e.deinit) && Resolve(*library, "Open", e.Open) &&
      Resolve(*library, "Pause", e.Pause) && Resolve(*library, "Restart", e.Restart) &&
      Resolve(*library, "Stop", e.Stop) && Resolve(*library, "SetPriority", e.SetPriority) &&
      Resolve(*library, "SetOutputDevice", e.SetOutputDevice) && Resolve(*library, "Play", e.Play) &&
      Resolve(*library, "Close", e.Close) && Resolve(*library, "GetFrequency", e.GetFrequency) &&
      Resolve(*library, "GetBitrate", e.GetBitrate) && Resolve(*library, "GetLayer", e.GetLayer) &&
      Resolve(*library, "GetPlayerMode", e.GetPlayerMode) && Resolve(*library, "GetCurrentPos", e.GetCurrentPos) &&
      Resolve(*library, "GetLength", e.GetLength) && Resolve(*library, "ResetPlayerMode", e.ResetPlayerMode) &&
      Resolve(*library, "Seek", e.Seek) && Resolve(*library, "LastError", e.LastError);
  if (!complete) throw TMPEGError(MPEGErrorMessage(kNotLoaded), kNotLoaded);  // unloads it
  if (e.init() == 0) {
    lastErrorCode_ = e.LastError();
    KeepLoaded(std::move(library));
    throw TMPEGError(MPEGErrorMessage(lastErrorCode_), lastErrorCode_);
  }
  KeepLoaded(std::move(library_));  // a second LoadDecoder replaces the first library
  library_ = std::move(library);
  entry_ = e;
  positionTimer_ = std::make_unique<Timer>(loop_, [this] { PollDecoder(); }, UseTimer ? uint32_t(timerFreq_) : 0, false);
  trackLength_ = 0;
}

void TMPEGPlayer::OpenStream() {
  const EntryPoints& lib = Library();
  if (opened_) CloseStream();
  opened_ = false;
  if (streamName_.empty()) throw TMPEGError("Can't play non-specified stream", kNoStream);
  // The library reads the name from a 512-byte buffer; a longer one fails there as an input error.
  lib.Open(streamName_.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The library's Open has ended any playback of the previous stream, so nothing else writes the
  // flag now; an end kept from that stream (no end handler took it) would end this one at once.
  SetEnded(false);
  Check();
  // Set only after the check: a failed Open leaves the player closed, and the next PlayStream
  // tries to open again.
  opened_ = true;
  playedXTimes_ = 1;
  trackLength_ = ReadLength();
  if (AutoPlay) PlayStream();
}

void TMPEGPlayer::StartTimer() {
  // An interval of 0 means no polling. Otherwise the first poll comes at once, not after a full
  // interval.
  if (UseTimer && positionTimer_ && positionTimer_->Interval() != 0) {
    positionTimer_->SetEnabled(true);
    PollDecoder();
  }
}

void TMPEGPlayer::PlayStream() {
  const EntryPoints& lib = Library();
  if (paused_) {
    PauseStream(false);
    return;
  }
  if (playing_) return;
  if (!opened_) OpenStream();
  if (!opened_ || playing_) return;  // AutoPlay may have started it already
  // OpenStream sets the counter to 1 and the first Play raises it to 2, so a later PlayStream on
  // the same open stream restarts it. The device, StartPos and EndPos are handed over only here;
  // changes to them wait for the next opening.
  if (playedXTimes_ < 2) {
    lib.SetPriority(priorityValue_);
    Check();
    lib.SetOutputDevice(deviceCode_, OutFilename.c_str());
    Check();
    const int32_t result = lib.Play(StartPos, EndPos, &ended_);
    lastErrorCode_ = lib.LastError();
    if (lastErrorCode_ > 0 || result != 0) throw TMPEGError(MPEGErrorMessage(lastErrorCode_), lastErrorCode_);
    playing_ = true;
    ++playedXTimes_;
    StartTimer();
  } else {
    RestartStream();
  }
}

void TMPEGPlayer::RestartStream() {
  const EntryPoints& lib = Library();
  if (!opened_) throw TMPEGError(MPEGErrorMessage(kIncorrectMode), kIncorrectMode);
  // Cleared before Restart: a flag left set would end the new playback at the first poll, and
  // clearing it afterwards could wipe out an end just reported.
  SetEnded(false);
  lib.Restart();
  Check();
  playing_ = true;
  ++playedXTimes_;
  StartTimer();
}

void TMPEGPlayer::StopStream() {
  // Ended can be set while playing_ is still true, until the next poll; a stop in that gap is
  // refused.
  if (!playing_ || Ended()) throw TMPEGError(MPEGErrorMessage(kIncorrectMode), kIncorrectMode);
  Library().Stop();
  Check();
  playing_ = false;
  paused_ = false;
}

void TMPEGPlayer::PauseStream(bool Pause) {
  const EntryPoints& lib = Library();
  if (!playing_ || Ended()) {
    paused_ = false;
    // Resuming with nothing playing does nothing, while pausing then is an error.
    if (Pause) throw TMPEGError(MPEGErrorMessage(kIncorrectMode), kIncorrectMode);
    return;
  }
  // The library takes 0 to pause and 1 to go on. playing_ stays true during a pause, so polling
  // continues.
  lib.Pause(Pause ? 0 : 1);
  Check();
  paused_ = Pause;
}

void TMPEGPlayer::CloseStream() {
  const EntryPoints& lib = Library();
  // The state is reset before the library call, so the player counts as closed even when Check
  // throws.
  opened_ = paused_ = playing_ = false;
  playedXTimes_ = 0;
  lib.Close();
  Check();
}

int32_t TMPEGPlayer::ReadMode() {
  const int32_t mode = Library().GetPlayerMode();
  Check();
  return mode;
}

int32_t TMPEGPlayer::ReadPosition() {
  const int32_t position = Library().GetCurrentPos();
  Check();
  return position;
}

int32_t TMPEGPlayer::ReadLength() {
  const int32_t length = Library().GetLength();
  Check();
  return length;
}

void TMPEGPlayer::PollDecoder() {
  // StopStream and CloseStream leave the timer running; its next tick lands here and switches it
  // off.
  if (!opened_ || !playing_) {
    if (positionTimer_) positionTimer_->SetEnabled(false);
    return;
  }
  int32_t position = ReadPosition();
  // With a track length of 200, a position of 201 is reported as 0.
  if (position > trackLength_) position = 0;
  if (OnPosUpdate) OnPosUpdate(position, trackLength_);
  if (Ended()) {
    if (positionTimer_) positionTimer_->SetEnabled(false);
    playing_ = false;
    if (OnPlayEnd) {
      // Cleared before the handler, which may start a new stream that uses the same flag. Without
      // a handler the flag stays set, and Ended() still tells of the end.
      SetEnded(false);
      OnPlayEnd(*this);  // may open the next stream on this player: nothing follows it here
    }
  }
}

TPlayPriority TMPEGPlayer::PlayerPriority() const {
  for (size_t i = 0; i < std::size(kPriorityValues); ++i)
    if (kPriorityValues[i] == priorityValue_) return TPlayPriority(i);
  return TPlayPriority::Normal;
}

void TMPEGPlayer::SetPlayerPriority(TPlayPriority value) {
  // The enum value is the index: Highest is 5 and gives 2. Without a library the value is only
  // kept, and PlayStream sends it later.
  priorityValue_ = kPriorityValues[size_t(value)];
  if (library_) {
    entry_.SetPriority(priorityValue_);
    Check();
  }
}

void TMPEGPlayer::SetTimerFreq(int32_t value) {
  timerFreq_ = value;
  // 0 also turns UseTimer off, and a later non-zero value does not turn it on again: the interval
  // stays 0 until the caller sets UseTimer.
  if (value == 0) UseTimer = false;
  if (positionTimer_) positionTimer_->SetInterval(UseTimer ? uint32_t(std::max(value, 0)) : 0);
}

void TMPEGPlayer::SetStreamName(const std::string& value) {
  // Closing clears opened_, so the next PlayStream opens the stream under the new name.
  streamName_ = value;
  if (opened_) CloseStream();
}

TOutputDevice TMPEGPlayer::OutputDevice() const {
  return deviceCode_ == MPEGDLL_DEVICE_PCM_FILE ? TOutputDevice::pcmfile : TOutputDevice::wavemapper;
}

void TMPEGPlayer::SetOutputDevice(TOutputDevice value) {
  // OutFilename must be set before this call; with an empty one, pcmfile falls back to the default
  // device.
  deviceCode_ = value == TOutputDevice::pcmfile && !OutFilename.empty() ? MPEGDLL_DEVICE_PCM_FILE : MPEGDLL_DEVICE_DEFAULT;
}

}  // namespace tarnix

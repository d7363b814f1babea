#include "decoder/Decoder.h"

#include <mpg123.h>
#include <out123.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "decoder/MpegDll.h"

namespace mpegdll {

namespace {

// A thread-priority value (-15 idle, -2 lowest, -1 below normal, 0 normal, 1 above normal,
// 2 highest, 15 time-critical) as a scheduling niceness: five steps per level, within -20..19.
int NicenessOf(int32_t priority) { return std::clamp(-5 * std::clamp(priority, -15, 15), -20, 19); }

// The system's sound output: its sound server, else the sound card itself. libout123's own default
// list also holds outputs that play to nowhere (OpenAL's and the dummy one), which would turn a
// machine without sound into a silent player that never fails, and OpenAL's can hang on stop.
constexpr const char* kSoundDrivers = "pulse,alsa,oss";

}  // namespace

Decoder::~Decoder() { Deinit(); }

int Decoder::Init() {
  if (out_) return MPEGDLL_OK;
  out_ = out123_new();
  if (!out_) return MPEGDLL_INTERNAL_ERROR;
  // No messages on the program's standard error; failures are reported through the codes.
  out123_param(out_, OUT123_FLAGS, OUT123_QUIET, 0, nullptr);
  return MPEGDLL_OK;
}

int Decoder::Deinit() {
  Close();
  if (out_) out123_del(out_);
  out_ = nullptr;
  outputOpen_ = false;
  return MPEGDLL_OK;
}

int Decoder::Open(const std::string& fileName) {
  if (!out_) return MPEGDLL_INCORRECT_MODE;
  Close();
  int error = MPG123_OK;
  mpg123_handle* mpg = mpg123_new(nullptr, &error);
  if (!mpg) return MPEGDLL_INTERNAL_ERROR;
  mpg123_param(mpg, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Every rate as 16-bit signed samples, so the output and the PCM file have one sample format.
  mpg123_format_none(mpg);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mpg123_format(mpg, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (fileName.empty() || mpg123_open(mpg, fileName.c_str()) != MPG123_OK ||
      mpg123_getformat(mpg, &rate_, &channels_, &encoding_) != MPG123_OK || rate_ <= 0) {
    mpg123_delete(mpg);
    rate_ = 0;
    return MPEGDLL_INPUT_ERROR;
  }
  mpg_ = mpg;
  // Read once here: the handle belongs to the playback thread while it runs.
  mpg123_frameinfo info{};
  if (mpg123_info(mpg_, &info) == MPG123_OK) bitrate_ = info.bitrate, layer_ = info.layer;
  const off_t samples = mpg123_length(mpg_);
  lengthMs_ = samples > 0 ? SamplesToMs(samples) : 0;
  startSample_ = endSample_ = 0;
  played_ = 0;
  mode_ = MPEGDLL_MODE_STOPPED;
  return MPEGDLL_OK;
}

int Decoder::SetPriority(int32_t priority) {
  priority_ = priority;
  if (const int tid = threadId_.load()) ApplyPriority(tid);
  return MPEGDLL_OK;
}

void Decoder::ApplyPriority(int tid) const {
  // Raising the priority above normal needs a privilege the program usually lacks; then the
  // thread keeps what it has.
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NicenessOf(priority_.load()));
}

int Decoder::SetOutputDevice(int32_t device, const std::string& fileName) {
  JoinFinishedThread();
  if (!out_ || Running()) return MPEGDLL_INCORRECT_MODE;
  JoinThread();
  out123_close(out_);
  outputOpen_ = false;
  int result = -1;
  if (device == MPEGDLL_DEVICE_DEFAULT) result = out123_open(out_, kSoundDrivers, nullptr);
  else if (device == MPEGDLL_DEVICE_PCM_FILE && !fileName.empty()) result = out123_open(out_, "raw", fileName.c_str());
  if (result != 0) return MPEGDLL_OUTPUT_FAILURE;
  outputOpen_ = true;
  return MPEGDLL_OK;
}

int Decoder::StartOutput() {
  if (!outputOpen_) return MPEGDLL_OUTPUT_FAILURE;
  return out123_start(out_, rate_, channels_, encoding_) == 0 ? MPEGDLL_OK : MPEGDLL_OUTPUT_FAILURE;
}

int Decoder::Play(int32_t startMs, int32_t endMs, uint8_t* ended) {
  JoinFinishedThread();
  if (!Opened() || Running()) return MPEGDLL_INCORRECT_MODE;
  if (startMs < 0 || endMs < 0 || (endMs != 0 && endMs <= startMs)) return MPEGDLL_INCORRECT_MODE;
  JoinThread();
  if (const int error = SeekSample(MsToSamples(startMs))) return error;
  endSample_ = endMs ? MsToSamples(endMs) : 0;
  if (const int error = StartOutput()) return error;
  ended_ = ended;
  return StartThread();
}

int Decoder::Restart() {
  if (!Opened()) return MPEGDLL_INCORRECT_MODE;
  JoinThread();
  out123_drop(out_);
  out123_stop(out_);
  if (const int error = SeekSample(startSample_)) return error;
  if (const int error = StartOutput()) return error;
  return StartThread();
}

int Decoder::StartThread() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = pauseRequested_ = false;
  }
  played_ = 0;
  mode_ = MPEGDLL_MODE_PLAYING;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (...) {
    mode_ = MPEGDLL_MODE_STOPPED;
    out123_stop(out_);
    return MPEGDLL_INTERNAL_ERROR;
  }
  return MPEGDLL_OK;
}

void Decoder::JoinFinishedThread() {
  if (!Running()) JoinThread();
}

void Decoder::JoinThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

int Decoder::Stop() {
  JoinFinishedThread();
  if (!Running()) return MPEGDLL_INCORRECT_MODE;
  JoinThread();
  out123_drop(out_);
  out123_stop(out_);
  mode_ = MPEGDLL_MODE_STOPPED;
  return MPEGDLL_OK;
}

int Decoder::Pause(bool resume) {
  JoinFinishedThread();
  if (!Running()) return MPEGDLL_INCORRECT_MODE;
  {
    std::lock_guard lock(mutex_);
    pauseRequested_ = !resume;
  }
  wake_.notify_all();
  // The thread may have reached the end meanwhile; the end wins.
  int32_t expected = resume ? MPEGDLL_MODE_PAUSED : MPEGDLL_MODE_PLAYING;
  mode_.compare_exchange_strong(expected, resume ? MPEGDLL_MODE_PLAYING : MPEGDLL_MODE_PAUSED);
  return MPEGDLL_OK;
}

int Decoder::Close() {
  JoinThread();
  if (out_) {
    out123_drop(out_);
    out123_stop(out_);
  }
  if (mpg_) mpg123_delete(mpg_);
  mpg_ = nullptr;
  ended_ = nullptr;
  rate_ = 0;
  bitrate_ = layer_ = lengthMs_ = 0;
  played_ = 0;
  mode_ = MPEGDLL_MODE_CLOSED;
  return MPEGDLL_OK;
}

int Decoder::Seek(int32_t positionMs) {
  JoinFinishedThread();
  if (!Opened() || Running()) return MPEGDLL_INCORRECT_MODE;
  if (positionMs < 0 || (lengthMs_ > 0 && positionMs > lengthMs_)) return MPEGDLL_NOT_SEEKABLE;
  JoinThread();
  return SeekSample(MsToSamples(positionMs));
}

int Decoder::SeekSample(int64_t sample) {
  if (mpg123_seek(mpg_, static_cast<off_t>(sample), SEEK_SET) < 0) return MPEGDLL_NOT_SEEKABLE;
  startSample_ = sample;
  played_ = 0;
  return MPEGDLL_OK;
}

void Decoder::ResetMode() {
  int32_t expected = MPEGDLL_MODE_ENDED;
  mode_.compare_exchange_strong(expected, MPEGDLL_MODE_STOPPED);
}

int32_t Decoder::PositionMs() const { return mpg_ ? SamplesToMs(startSample_ + played_.load()) : 0; }

bool Decoder::Running() const {
  const int32_t mode = mode_.load();
  return mode == MPEGDLL_MODE_PLAYING || mode == MPEGDLL_MODE_PAUSED;
}

int32_t Decoder::SamplesToMs(int64_t samples) const {
  return rate_ > 0 ? static_cast<int32_t>(std::min<int64_t>(samples * 1000 / rate_, INT32_MAX)) : 0;
}

int64_t Decoder::MsToSamples(int32_t ms) const { return static_cast<int64_t>(ms) * rate_ / 1000; }

void Decoder::Run() {
  threadId_ = static_cast<int>(gettid());
  ApplyPriority(threadId_);
  const size_t frameBytes = static_cast<size_t>(channels_) * 2;
  std::vector<unsigned char> buffer(std::max<size_t>(mpg123_outblock(mpg_), 4096));
  bool finished = false;  // reached the end (or EndPos) rather than being stopped
  bool failed = false;    // the output refused data
  bool paused = false;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (pauseRequested_ && !stopRequested_ && !paused) {
        lock.unlock();
        out123_pause(out_);
        lock.lock();
        paused = true;
      }
      wake_.wait(lock, [this] { return stopRequested_ || !pauseRequested_; });
      if (stopRequested_) break;
    }
    if (paused) {
      out123_continue(out_);
      paused = false;
    }
    size_t done = 0;
    const int result = mpg123_read(mpg_, buffer.data(), buffer.size(), &done);
    int64_t samples = static_cast<int64_t>(done / frameBytes);
    const int64_t position = startSample_ + played_.load();
    const bool atEnd = endSample_ > 0 && position + samples >= endSample_;
    if (atEnd) samples = std::max<int64_t>(endSample_ - position, 0);
    // The last read may bring data together with the end of the stream: play it too.
    if (samples > 0) {
      const size_t bytes = static_cast<size_t>(samples) * frameBytes;
      if (out123_play(out_, buffer.data(), bytes) < bytes) {
        failed = true;
        break;
      }
      played_ += samples;
    }
    if (atEnd || result == MPG123_DONE) {
      finished = true;
      break;
    }
    // A damaged stream ends where it stops decoding; a new format cannot occur with the fixed
    // sample format, but is handled by starting the output again.
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      if (mpg123_getformat(mpg_, &rate, &channels, &encoding) != MPG123_OK || channels != channels_ ||
          rate != rate_) {
        finished = true;
        break;
      }
    } else if (result != MPG123_OK) {
      finished = true;
      break;
    }
  }
  // Stopping the output plays what it holds and closes it, so a PCM file is complete once the end
  // is reported. A stop request leaves the output to the caller, who drops what it holds.
  if (finished || failed) out123_stop(out_);
  threadId_ = 0;
  // A playback that stops by itself has ended, also when it gave no sound or the output refused
  // it: the caller moves on (and judges a track that ended at position 0).
  if (finished || failed) {
    mode_ = MPEGDLL_MODE_ENDED;
    if (ended_) __atomic_store_n(ended_, uint8_t{1}, __ATOMIC_RELEASE);
  }
}

}  // namespace mpegdll

// The decoder library as a client that knows only its C entry points sees it: loaded by path,
// every entry point looked up by name, the PCM-file device standing in for a sound card.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "decoder/MpegDll.h"
#include "tests/base/ScratchFolder.h"
#include "tests/sounds/SoundFixtures.h"
#include "toolkit/base/DynamicLibrary.h"

namespace tarnix {
namespace {

using testing::LeakCheckPause;
using testing::ScratchFolder;
using testing::SoundsFolder;
using testing::SummarisePcm;
using testing::WaitForThreads;

// Samples per second on each channel, so two seconds of sound are 88200 PCM frames.
constexpr int64_t kRate = 44100;
// At 44100 Hz this lasts about 26 ms, which is why lengths and positions in milliseconds are
// compared with a tolerance of 30.
constexpr int64_t kFrameSamples = 1152;  // one MP3 frame

// Loads the library and resolves its entry points anew for each test, with init before the body
// and deinit after it. Calls report through LastError, so a test reads that straight after the
// call it checks, before another call replaces the result.
class DecoderLibrary : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(library.Loaded()) << library.Error();
    ASSERT_NE(init(), 0);
  }
  // Runs before the members are destroyed, so a playback still going is closed while `ended`,
  // which it writes to, and the loaded code still exist.
  void TearDown() override { deinit(); }

  template <typename Fn>
  Fn Entry(const char* name) {
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A missing
    // name is reported and the remaining lookups go on.
    auto fn = library.Function<Fn>(name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  // The 0 selects input from a file name; 1 asks for stream input, which the library refuses.
  void OpenFile(const std::string& name) { open(name.c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

  // Opens `file` and plays it from startMs to endMs into a PCM file; true when it started.
  bool PlayToPcm(const std::string& file, int32_t startMs = 0, int32_t endMs = 0) {
    OpenFile(file);
    if (lastError() != MPEGDLL_OK) return false;
    setPriority(0);
    setOutputDevice(MPEGDLL_DEVICE_PCM_FILE, pcm.string().c_str());
    if (lastError() != MPEGDLL_OK) return false;
    // Cleared before Play, not after: the playback thread may set the flag as soon as it runs, and
    // a later reset would wipe out the end.
    ended = 0;
    return play(startMs, endMs, &ended) == 0 && lastError() == MPEGDLL_OK;
  }

  bool WaitForEnd() {
    // The flag is a plain byte that another thread sets through a pointer, hence the atomic
    // builtin. Acquire makes what that thread released before setting it, such as its PCM output,
    // visible here.
    return WaitForThreads([&] { return __atomic_load_n(&ended, __ATOMIC_ACQUIRE) != 0; });
  }

  // Must stay the first member: the initialisers below look names up in it, in declaration order,
  // and it is unloaded after they are gone.
  DynamicLibrary library{TARNIX_DECODER_LIBRARY};
  MpegDllInit init = Entry<MpegDllInit>("init");
  MpegDllDeinit deinit = Entry<MpegDllDeinit>("deinit");
  MpegDllOpen open = Entry<MpegDllOpen>("Open");
  MpegDllPause pause = Entry<MpegDllPause>("Pause");
  MpegDllRestart restart = Entry<MpegDllRestart>("Restart");
  MpegDllStop stop = Entry<MpegDllStop>("Stop");
  MpegDllSetPriority setPriority = Entry<MpegDllSetPriority>("SetPriority");
  MpegDllSetOutputDevice setOutputDevice = Entry<MpegDllSetOutputDevice>("SetOutputDevice");
  MpegDllPlay play = Entry<MpegDllPlay>("Play");
  MpegDllClose close = Entry<MpegDllClose>("Close");
  MpegDllGetFrequency getFrequency = Entry<MpegDllGetFrequency>("GetFrequency");
  MpegDllGetBitrate getBitrate = Entry<MpegDllGetBitrate>("GetBitrate");
  MpegDllGetLayer getLayer = Entry<MpegDllGetLayer>("GetLayer");
  MpegDllGetPlayerMode getPlayerMode = Entry<MpegDllGetPlayerMode>("GetPlayerMode");
  MpegDllGetCurrentPos getCurrentPos = Entry<MpegDllGetCurrentPos>("GetCurrentPos");
  MpegDllGetLength getLength = Entry<MpegDllGetLength>("GetLength");
  MpegDllResetPlayerMode resetPlayerMode = Entry<MpegDllResetPlayerMode>("ResetPlayerMode");
  MpegDllSeek seek = Entry<MpegDllSeek>("Seek");
  MpegDllLastError lastError = Entry<MpegDllLastError>("LastError");

  ScratchFolder scratch;
  // Built from `scratch`, so it has to be declared after it.
  std::filesystem::path pcm = scratch.Path() / "out.pcm";
  uint8_t ended = 0;
};

TEST_F(DecoderLibrary, PlaysAnMp3IntoAPcmFileAndReportsTheEnd) {
  ASSERT_TRUE(PlayToPcm(SoundsFolder() + "tone.mp3"));
  EXPECT_EQ(getFrequency(), kRate);
  EXPECT_EQ(getBitrate(), 128);
  EXPECT_EQ(getLayer(), 3);
  EXPECT_NEAR(getLength(), 2000, 30);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_ENDED);
  EXPECT_NEAR(getCurrentPos(), getLength(), 30);

  const auto summary = SummarisePcm(pcm);
  // 88200 frames, give or take one MP3 frame: 87048 to 89352 pass.
  EXPECT_NEAR(summary.frames, 2 * kRate, kFrameSamples);
  // The frame count alone would also accept a file of zeros, so the loudest sample is checked too.
  EXPECT_GT(summary.peak, 5000) << "silence";

  // Played again from the start, with the same flag.
  ended = 0;
  // The count after this is again two seconds, not four: the PCM file is started afresh, not
  // appended to.
  restart();
  ASSERT_EQ(lastError(), MPEGDLL_OK);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_NEAR(SummarisePcm(pcm).frames, 2 * kRate, kFrameSamples);
}

TEST_F(DecoderLibrary, PlaysTheRangeItIsGiven) {
  // 500 to 1500 ms is one second, so 44100 frames. The final position is counted from the start of
  // the stream, hence 1500 and not 1000.
  ASSERT_TRUE(PlayToPcm(SoundsFolder() + "tone.mp3", 500, 1500));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_NEAR(SummarisePcm(pcm).frames, kRate, kFrameSamples);
  EXPECT_NEAR(getCurrentPos(), 1500, 30);
}

TEST_F(DecoderLibrary, CallsOutOfOrderAreRefusedAsIncorrectMode) {
  // The unary plus turns each lambda into a plain function pointer; without it every lambda has
  // its own type and the list could not be deduced.
  for (auto call : {+[](DecoderLibrary& t) { t.stop(); }, +[](DecoderLibrary& t) { t.pause(0); },
                    +[](DecoderLibrary& t) { t.restart(); }, +[](DecoderLibrary& t) { t.seek(0); },
                    +[](DecoderLibrary& t) { EXPECT_NE(t.play(0, 0, &t.ended), 0); }}) {
    call(*this);
    EXPECT_EQ(lastError(), MPEGDLL_INCORRECT_MODE);
  }
  close();  // nothing open: harmless
  // A successful call replaces the error left by the refused ones before it.
  EXPECT_EQ(lastError(), MPEGDLL_OK);
  EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_CLOSED);

  OpenFile(SoundsFolder() + "tone.mp3");
  ASSERT_EQ(lastError(), MPEGDLL_OK);
  stop();  // opened, not playing
  EXPECT_EQ(lastError(), MPEGDLL_INCORRECT_MODE);
  EXPECT_NE(play(1000, 500, &ended), 0);  // a range that ends before it starts
  EXPECT_EQ(lastError(), MPEGDLL_INCORRECT_MODE);
  // The refused range leaves the stream open and stopped rather than closing it.
  EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_STOPPED);
}

TEST_F(DecoderLibrary, StopsOpensAgainAndDeinitialisesWhilePlaying) {
  const std::string longTrack = SoundsFolder() + "long.mp3";
  ASSERT_TRUE(PlayToPcm(longTrack));
  stop();
  // The end may have come first on a fast machine; otherwise the stop is accepted.
  EXPECT_TRUE(lastError() == MPEGDLL_OK || getPlayerMode() == MPEGDLL_MODE_ENDED);

  ASSERT_TRUE(PlayToPcm(longTrack));
  OpenFile(SoundsFolder() + "tone.mp3");  // a second Open closes the playing stream
  EXPECT_EQ(lastError(), MPEGDLL_OK);
  EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_STOPPED);
  // The length is that of tone.mp3, which shows that the new stream replaced the long one.
  EXPECT_NEAR(getLength(), 2000, 30);

  ASSERT_TRUE(PlayToPcm(longTrack));
  deinit();
  EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_CLOSED);
  OpenFile(longTrack);  // not ready until init
  EXPECT_EQ(lastError(), MPEGDLL_INCORRECT_MODE);
  // deinit is not final: the same loaded library can be initialised again and then plays normally.
  ASSERT_NE(init(), 0);
  ASSERT_TRUE(PlayToPcm(SoundsFolder() + "tone.mp3"));
  EXPECT_TRUE(WaitForEnd());
}

TEST_F(DecoderLibrary, BadInputsFailAsInputStreamErrors) {
  const auto folder = scratch.Path();
  const std::string good = testing::ReadBytes(SoundsFolder() + "tone.mp3");
  testing::WriteBytes(folder / "empty.mp3", "");
  testing::WriteBytes(folder / "text.mp3", std::string(5000, 'x'));
  // Too short for a single frame: at 128 kbit/s and 44100 Hz one takes 144 * 128000 / 44100, about
  // 417 bytes.
  testing::WriteBytes(folder / "tiny.mp3", good.substr(0, 40));
  // Longer than the 255 bytes Linux file systems usually allow for one name, so no such file can
  // be opened.
  const std::string tooLong(600, 'a');
  for (const std::string& name : {(folder / "missing.mp3").string(), (folder / "empty.mp3").string(),
                                  (folder / "text.mp3").string(), (folder / "tiny.mp3").string(), tooLong,
                                  std::string()}) {
    OpenFile(name);
    EXPECT_EQ(lastError(), MPEGDLL_INPUT_ERROR) << name.substr(0, 80);
    EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_CLOSED);
  }
  open((SoundsFolder() + "tone.mp3").c_str(), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(lastError(), MPEGDLL_INPUT_ERROR) << "stream input";
}

TEST_F(DecoderLibrary, TruncatedAndDamagedFilesPlayWhatTheyHold) {
  const std::string good = testing::ReadBytes(SoundsFolder() + "tone.mp3");
  const auto truncated = scratch.Path() / "truncated.mp3";
  testing::WriteBytes(truncated, good.substr(0, good.size() / 2));
  ASSERT_TRUE(PlayToPcm(truncated.string()));
  ASSERT_TRUE(WaitForEnd());
  // Half the bytes at a constant bitrate give about one second. Three frames of tolerance cover
  // the cut frame and its neighbours.
  EXPECT_NEAR(SummarisePcm(pcm).frames, kRate, 3 * kFrameSamples);

  std::string damaged = good;
  // Spoils every seventh byte of the second quarter. 0xFF is also how an MP3 frame header begins,
  // so the decoder meets false frame starts as well as broken data.
  for (size_t i = good.size() / 4; i < good.size() / 2; i += 7) damaged[i] = char(0xFF);
  const auto damagedFile = scratch.Path() / "damaged.mp3";
  testing::WriteBytes(damagedFile, damaged);
  ASSERT_TRUE(PlayToPcm(damagedFile.string()));
  ASSERT_TRUE(WaitForEnd());
  // A loose lower bound of 11025 frames, a quarter of a second; the undamaged first quarter of the
  // file alone holds about twice that.
  EXPECT_GT(SummarisePcm(pcm).frames, kRate / 4);
}

TEST_F(DecoderLibrary, OutputThatCannotBeOpenedIsAnOutputDeviceFailure) {
  OpenFile(SoundsFolder() + "tone.mp3");
  ASSERT_EQ(lastError(), MPEGDLL_OK);
  for (auto [device, file] : {std::pair<int, const char*>{MPEGDLL_DEVICE_PCM_FILE, ""}, {7, "x.pcm"}}) {
    setOutputDevice(device, file);
    EXPECT_EQ(lastError(), MPEGDLL_OUTPUT_FAILURE) << device;
    // The failed device choice stays in force: Play is refused with the same error instead of
    // falling back to another output.
    EXPECT_NE(play(0, 0, &ended), 0);
    EXPECT_EQ(lastError(), MPEGDLL_OUTPUT_FAILURE);
  }
  setOutputDevice(MPEGDLL_DEVICE_PCM_FILE, (scratch.Folder() + "no/such/folder.pcm").c_str());
  // The bad path may be noticed when the device is chosen or only when Play opens it. Play is
  // tried only if the first step passed, and either way the error must be the same.
  const bool refused = lastError() == MPEGDLL_OUTPUT_FAILURE || play(0, 0, &ended) != 0;
  EXPECT_TRUE(refused);
  EXPECT_EQ(lastError(), MPEGDLL_OUTPUT_FAILURE);

  // The system's default output: where no sound card exists, the same failure and no end.
  {
    LeakCheckPause quiet;
    setOutputDevice(MPEGDLL_DEVICE_DEFAULT, nullptr);
  }
  // Both outcomes are valid, as the machine may or may not have a sound card. Without one, the
  // flag must stay untouched, since no playback began that could end.
  if (lastError() == MPEGDLL_OK && play(0, 0, &ended) == 0) {
    stop();
  } else {
    EXPECT_EQ(lastError(), MPEGDLL_OUTPUT_FAILURE);
    EXPECT_EQ(ended, 0);
    EXPECT_NE(getPlayerMode(), MPEGDLL_MODE_PLAYING);
  }
}

TEST_F(DecoderLibrary, APlaybackWhoseSoundTheOutputRefusesEndsAtPositionZero) {
  OpenFile(SoundsFolder() + "tone.mp3");
  setOutputDevice(MPEGDLL_DEVICE_PCM_FILE, "/dev/full");  // opens, and refuses every write
  ASSERT_EQ(lastError(), MPEGDLL_OK);
  // Play succeeds because the device opens; the writes fail later, during playback. The flag must
  // still be set, or a caller waiting for the end would hang.
  ASSERT_EQ(play(0, 0, &ended), 0);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(getPlayerMode(), MPEGDLL_MODE_ENDED);
  EXPECT_EQ(getCurrentPos(), 0);
}

TEST_F(DecoderLibrary, SeekingOutsideTheStreamIsRefused) {
  OpenFile(SoundsFolder() + "tone.mp3");
  const int32_t length = getLength();
  // Both ends of the range are valid: with a length of 2000, 2000 is accepted and 2001 refused.
  // INT32_MAX would overflow 32-bit arithmetic if scaled to samples. The accepted positions after
  // -1 show that a refusal does not spoil the stream.
  for (const auto& [position, error] : {std::pair{-1, MPEGDLL_NOT_SEEKABLE}, {0, MPEGDLL_OK}, {length, MPEGDLL_OK},
                                        {length + 1, MPEGDLL_NOT_SEEKABLE}, {INT32_MAX, MPEGDLL_NOT_SEEKABLE}}) {
    seek(position);
    EXPECT_EQ(lastError(), error) << position;
  }
}

// A playback that ended by itself is joined by the next command, even one that is refused, so the
// caller may then write its flag without a lock (the thread sanitizer sees the write race otherwise).
TEST_F(DecoderLibrary, AFinishedPlaybackIsJoinedByTheNextCommand) {
  // Each command gets its own finished playback, since the one before it has already joined the
  // previous thread. seek(-1) and the reversed range are the refused commands that must join as
  // well.
  for (auto command : {+[](DecoderLibrary& t) { t.stop(); }, +[](DecoderLibrary& t) { t.pause(0); },
                       +[](DecoderLibrary& t) { t.seek(-1); }, +[](DecoderLibrary& t) { t.play(1000, 500, &t.ended); },
                       +[](DecoderLibrary& t) { t.setOutputDevice(MPEGDLL_DEVICE_PCM_FILE, t.pcm.string().c_str()); },
                       +[](DecoderLibrary& t) { t.close(); }}) {
    ASSERT_TRUE(PlayToPcm(SoundsFolder() + "tone.mp3"));
    // Seen through the mode alone, which orders nothing with the thread's write of the flag.
    ASSERT_TRUE(WaitForThreads([&] { return getPlayerMode() == MPEGDLL_MODE_ENDED; }));
    command(*this);
    // A deliberately plain write: it is free of a race only if the command above joined the
    // playback thread.
    ended = 0;
  }
}

TEST_F(DecoderLibrary, CallsFromManyThreadsAtOnceAreSafe) {
  OpenFile(SoundsFolder() + "long.mp3");
  setOutputDevice(MPEGDLL_DEVICE_PCM_FILE, pcm.string().c_str());
  std::atomic<bool> go{true};
  // Results are ignored here, as a call may be refused depending on where the main thread is. What
  // counts is that the calls overlap. No ASSERT may stand before the join: an early return would
  // destroy a joinable std::thread and terminate the program.
  std::thread poller([&] {
    while (go) getCurrentPos(), getPlayerMode(), pause(1);
  });
  for (int i = 0; i < 20; ++i) {
    // No lock is needed, because the previous round's stop() has already joined any playback that
    // could write the flag.
    ended = 0;
    play(0, 0, &ended);
    setPriority(i % 2 ? -15 : 2);
    pause(0);
    restart();
    stop();
  }
  go = false;
  // Joined before close, so that no polling call can come between close and the error check.
  poller.join();
  close();
  EXPECT_EQ(lastError(), MPEGDLL_OK);
}

}  // namespace
}  // namespace tarnix

/*
 * Plays short MP3 files through a TMPEGPlayer and its decoder library, and checks the errors,
 * position reports and end reports that come out. The fixture sends the decoded sound to a PCM
 * file and records the handler calls. Two kinds of time meet here: the library decodes in real
 * time, while the player's reports come from a timer on the event loop. A test therefore waits for
 * the library first, then advances the manual clock, and then lets the loop process its messages.
 */
#include "music/MPEGPlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "package/RunState.h"
#include "tests/base/ScratchFolder.h"
#include "tests/sounds/SoundFixtures.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {
namespace {

using testing::LeakCheckPause;
using testing::ScratchFolder;
using testing::SoundsFolder;
using testing::WaitForThreads;

using Raised = std::pair<std::string, int32_t>;

// Runs `fn` and gives back the message and code of the TMPEGError it raised.
template <typename Fn>
Raised RaisedBy(Fn fn) {
  try {
    fn();
  } catch (const TMPEGError& e) {
    return {e.what(), e.ErrorCode};
  }
  // The code -1 stands for no error, because 0 is a code the player really raises, as with a
  // library that is not loaded.
  return {"nothing raised", -1};
}

class MPEGPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player.PathToDLL = TARNIX_DECODER_FOLDER;
    // The file name has to be set before the device: choosing pcmfile while there is no file name
    // gives the wavemapper device instead.
    player.OutFilename = pcm.string();
    player.SetOutputDevice(TOutputDevice::pcmfile);
    player.OnPlayEnd = [this](TMPEGPlayer&) { ends.push_back(clock.Ticks()); };
    player.OnPosUpdate = [this](int32_t pos, int32_t len) { positions.push_back({pos, len}); };
  }

  void Start(const std::string& file) {
    player.LoadDecoder();
    player.SetStreamName(file);
    player.OpenStream();
    player.PlayStream();
  }

  // Lets the library play to its end, then lets `ms` of the UI clock pass. The PCM file is written
  // as fast as the library decodes, so the end may already have been seen as playback started.
  void PlayOutAndWait(uint32_t ms) {
    // Accepting a player that no longer plays matters: once the end handler has run, Ended is
    // cleared again, and a wait for Ended alone would run out.
    ASSERT_TRUE(WaitForThreads([&] { return player.Ended() || !player.Playing(); }));
    clock.Advance(ms);
    loop.ProcessMessages();
  }

  // Members are built in this order, and the order matters: the loop needs the clock, the player
  // needs the loop, and pcm takes its path from scratch.
  ManualClock clock{5000};
  EventLoop loop{clock};
  TMPEGPlayer player{loop};
  ScratchFolder scratch;
  std::filesystem::path pcm = scratch.Path() / "out.pcm";
  std::vector<uint32_t> ends;
  std::vector<std::pair<int32_t, int32_t>> positions;
};

TEST_F(MPEGPlayerTest, PlaysThroughThePcmDeviceAndReportsTheEndWithinOneTick) {
  Start(SoundsFolder() + "tone.mp3");
  // The counter is not a plain number of plays: it reads 0 after a new name, 2 after the first
  // play and 3 after the second.
  EXPECT_EQ(player.PlayedXTimes(), 2);
  // The length is in milliseconds. The tone lasts about two seconds, and the margin of 30 covers
  // one MP3 frame of 1152 samples, which at 44100 per second is about 26 ms.
  EXPECT_NEAR(player.TrackLength(), 2000, 30);
  ASSERT_FALSE(positions.empty()) << "one report as playback starts";

  // The end is reported at the first tick after the library set Ended.
  ASSERT_TRUE(WaitForThreads([&] { return player.Ended() || !ends.empty(); }));
  // If playback start already saw the end, the report is in and this step is skipped. Otherwise
  // the clock has not moved since the start, so the 1000 ms tick falls due after 999 + 1 ms.
  if (ends.empty()) {
    clock.Advance(999);
    loop.ProcessMessages();
    EXPECT_TRUE(ends.empty());
    clock.Advance(1);
    loop.ProcessMessages();
  }
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(player.Playing());
  EXPECT_FALSE(player.Ended()) << "cleared before the end handler runs";
  EXPECT_NEAR(positions.back().first, 2000, 30);
  EXPECT_EQ(positions.back().second, player.TrackLength());

  const auto summary = testing::SummarisePcm(pcm);
  EXPECT_NEAR(summary.frames, 2 * 44100, 1152);
  EXPECT_GT(summary.peak, 5000) << "silence";

  // Played again: the same stream restarts and ends again.
  player.PlayStream();
  EXPECT_EQ(player.PlayedXTimes(), 3);
  PlayOutAndWait(1000);
  EXPECT_EQ(ends.size(), 2u);
  // The count is again that of one play, not two: playing again writes the PCM file afresh instead
  // of adding to it.
  EXPECT_NEAR(testing::SummarisePcm(pcm).frames, 2 * 44100, 1152);
}

TEST_F(MPEGPlayerTest, AnEndNoHandlerTookIsForgottenWhenTheNextStreamOpens) {
  player.OnPlayEnd = nullptr;
  Start(SoundsFolder() + "tone.mp3");
  PlayOutAndWait(1000);
  EXPECT_TRUE(player.Ended()) << "kept: no handler cleared it";
  player.SetStreamName(SoundsFolder() + "long.mp3");
  player.OpenStream();
  EXPECT_FALSE(player.Ended());
  player.CloseStream();
}

TEST_F(MPEGPlayerTest, StateMachineRefusesWhatDoesNotFit) {
  EXPECT_EQ(RaisedBy([&] { player.OpenStream(); }), Raised("MPEG library not loaded", 0));
  EXPECT_EQ(RaisedBy([&] { player.ReadMode(); }).second, 0);
  player.LoadDecoder();
  EXPECT_EQ(RaisedBy([&] { player.OpenStream(); }),
            Raised("Can't play non-specified stream", 254));
  // Naming a missing file raises nothing; the failure comes when PlayStream tries to open it, and
  // the stream stays closed.
  player.SetStreamName(scratch.Folder() + "missing.mp3");
  EXPECT_EQ(RaisedBy([&] { player.PlayStream(); }), Raised("Input stream error", 3));
  EXPECT_FALSE(player.Opened());

  EXPECT_EQ(RaisedBy([&] { player.PauseStream(true); }), Raised("Incorrect mode", 2));
  EXPECT_EQ(RaisedBy([&] { player.PauseStream(false); }).second, -1);  // continuing while stopped is quiet
  EXPECT_FALSE(player.Paused());
  EXPECT_EQ(RaisedBy([&] { player.RestartStream(); }).second, 2);

  player.SetStreamName(SoundsFolder() + "tone.mp3");
  player.PlayStream();  // opens, then plays
  PlayOutAndWait(1000);
  ASSERT_EQ(ends.size(), 1u);
  // After the reported end the player counts as stopped although the stream is still open, so
  // there is nothing left to stop.
  EXPECT_EQ(RaisedBy([&] { player.StopStream(); }), Raised("Incorrect mode", 2));
  EXPECT_NE(player.ReadMode(), MPEGDLL_MODE_PLAYING);

  // A new name closes the open stream; the next play opens the new file.
  const auto copy = scratch.Path() / "copy.mp3";
  std::filesystem::copy_file(SoundsFolder() + "tone.mp3", copy);
  player.SetStreamName(copy.string());
  EXPECT_FALSE(player.Opened());
  EXPECT_EQ(player.PlayedXTimes(), 0);
  player.PlayStream();
  EXPECT_TRUE(player.Opened());
  EXPECT_EQ(player.PlayedXTimes(), 2);
  player.CloseStream();
  EXPECT_FALSE(player.Playing());
}

TEST_F(MPEGPlayerTest, WithoutTheTimerNothingIsReported) {
  player.SetTimerFreq(0);
  EXPECT_FALSE(player.UseTimer);
  Start(SoundsFolder() + "tone.mp3");
  // Ended is set by the library, so it can be waited for without the event loop. The 5000 ms that
  // follow would hold five ticks, yet neither handler runs, and Playing stays true because it is
  // the tick that notices the end.
  ASSERT_TRUE(WaitForThreads([&] { return player.Ended(); }));
  clock.Advance(5000);
  loop.ProcessMessages();
  EXPECT_TRUE(positions.empty());
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(player.Playing()) << "the end was never seen";
}

TEST_F(MPEGPlayerTest, LibraryThatCannotBeUsedIsRefused) {
  // The scratch folder holds no library yet, so the first attempt finds no file. The second finds
  // one that lacks an entry point, and gets a different message with the same code 0.
  player.PathToDLL = scratch.Folder();
  EXPECT_EQ(RaisedBy([&] { player.LoadDecoder(); }), Raised("Can't load MPEG library", 0));

  std::filesystem::copy_file(TARNIX_INCOMPLETE_DECODER, scratch.Path() / "libmpegdll.so");
  EXPECT_EQ(RaisedBy([&] { player.LoadDecoder(); }), Raised("MPEG library not loaded", 0));
  EXPECT_FALSE(player.Loaded());
  EXPECT_EQ(player.PositionTimer(), nullptr);
}

TEST_F(MPEGPlayerTest, DefaultSoundOutputFailsWhereThereIsNone) {
  player.SetOutputDevice(TOutputDevice::wavemapper);
  EXPECT_EQ(player.DeviceCode(), 0);
  player.LoadDecoder();
  player.SetStreamName(SoundsFolder() + "tone.mp3");
  LeakCheckPause quiet;
  const auto raised = RaisedBy([&] { player.PlayStream(); });
  if (raised.second == -1) GTEST_SKIP() << "this machine has a sound output";
  EXPECT_EQ(raised, Raised("Output device failure", 5));
  EXPECT_FALSE(player.Playing());
}

TEST(MPEGPlayerSettings, LibraryFileFollowsPathToDLL) {
  ScratchFolder scratch;
  std::filesystem::create_directory(scratch.Path() / "lib");
  const std::string installed = scratch.Folder() + "lib/libmpegdll.so";
  std::filesystem::copy_file(TARNIX_DECODER_FOLDER "libmpegdll.so", installed);
  const std::string real = std::filesystem::canonical(installed).string();
  SystemFolder = scratch.Folder() + "lib/";
  const std::pair<std::string, std::string> cases[] = {
      {"", real},  // the program's own library folder
      {scratch.Folder() + "lib", real},
      {scratch.Folder() + "lib/", real},
      {scratch.Folder(), ""},  // no library there
      {"c:", ""},              // no separator after a colon, and never the search path
  };
  for (const auto& [path, file] : cases) EXPECT_EQ(DecoderLibraryFile(path), file) << path;
  ResetRunState();
}

TEST_F(MPEGPlayerTest, ALibraryInAFolderOthersMayWriteIsNeverLoaded) {
  for (const char* mode : {"group", "others"}) {
    const std::filesystem::path planted = scratch.Path() / mode;
    std::filesystem::create_directory(planted);
    std::filesystem::copy_file(TARNIX_DECODER_FOLDER "libmpegdll.so", planted / "libmpegdll.so");
    // One write bit is added per round, for the group or for others, so each is shown to be enough
    // for a refusal by itself.
    std::filesystem::permissions(planted, mode == std::string("group") ? std::filesystem::perms::group_write
                                                                        : std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    player.PathToDLL = planted.string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RaisedBy([&] { player.LoadDecoder(); }), Raised("Can't load MPEG library", 0));
    EXPECT_EQ(RaisedBy([&] { player.LoadDecoder(); }).first, "Can't load MPEG library");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("tarnix: libraries in " + planted.string() + "/ are not loaded: "), 0u) << said;
    // Two failed loads stand behind this text, yet its first newline is also its last character,
    // so the notice was written once.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "named once: " << said;
    EXPECT_FALSE(player.Loaded());
  }
}

TEST(MPEGPlayerSettings, PriorityAndOutputDeviceMapping) {
  ManualClock clock;
  EventLoop loop{clock};
  TMPEGPlayer player{loop};
  const std::pair<TPlayPriority, int32_t> priorities[] = {
      {TPlayPriority::Idle, -15},       {TPlayPriority::Lowest, -2},  {TPlayPriority::BelowNormal, -1},
      {TPlayPriority::Normal, 0},       {TPlayPriority::AboveNormal, 1}, {TPlayPriority::Highest, 2},
      {TPlayPriority::TimeCritical, 15}};
  for (const auto& [priority, value] : priorities) {
    player.SetPlayerPriority(priority);
    EXPECT_EQ(player.PriorityValue(), value);
    EXPECT_EQ(player.PlayerPriority(), priority);
  }
  player.SetOutputDevice(TOutputDevice::pcmfile);  // no file name: the sound output
  EXPECT_EQ(player.OutputDevice(), TOutputDevice::wavemapper);
  player.OutFilename = "/tmp/x.pcm";
  player.SetOutputDevice(TOutputDevice::pcmfile);
  EXPECT_EQ(player.DeviceCode(), 2);
  EXPECT_EQ(MPEGErrorMessage(5), "Output device failure");
  EXPECT_EQ(MPEGErrorMessage(9), "MPEG decoder error 9");
}

}  // namespace
}  // namespace tarnix

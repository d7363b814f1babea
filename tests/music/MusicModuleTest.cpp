/*
 * Runs a saver's music from its settings to decoded sound and checks which tracks start, which
 * player takes each one and when the music stops. A test fills the music list, starts the music,
 * and then pumps a manual clock together with the event loop. Packaged and unpackaged savers
 * follow different rules for order, looping and missing entries, so several cases run for both.
 * The settings, the music module and its outputs are shared by the whole program, so setup and
 * teardown put them in a known state around each test.
 */
#include "music/MusicModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "package/RunState.h"
#include "tests/base/ScratchFolder.h"
#include "tests/sounds/LocalHttpServer.h"
#include "tests/sounds/LoopPump.h"
#include "toolkit/base/Random.h"
#include "toolkit/media/MediaEngine.h"

namespace tarnix {
namespace {

using testing::LeakCheckPause;
using testing::Pump;
using testing::PumpUntil;
using testing::SoundsFolder;

// A saver with its music: tracks are copied into the working folder, where a packaged saver finds
// its extracted files and an unpackaged one finds them by full path. MP3s play into a PCM file and
// everything else into GStreamer's fake sink, as fast as they decode.
class MusicModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    TempFolder = scratch.Folder();
    SystemFolder = TARNIX_DECODER_FOLDER;
    MediaEngine::SetAudioSink("fakesink");
    SetMusicPcmOutput((scratch.Path() / "music.pcm").string());
    SetMusicLoop(loop);
    for (const char* name : {"a.mp3", "b.MP3", "c.mp3"}) std::filesystem::copy_file(SoundsFolder() + "tone.mp3", scratch.Path() / name);
    std::filesystem::copy_file(SoundsFolder() + "tone.wav", scratch.Path() / "d.wav");
  }
  void TearDown() override {
    // The music module outlives the fixture, but the loop it was given does not, so the music has
    // to be shut down before the members are destroyed.
    ShutDownMusic();
    SetMusicPcmOutput("");
    MediaEngine::SetAudioSink("");
    ResetRunState();
  }

  // Sets the music list; entries are file names in the working folder unless they hold "://".
  void Music(std::initializer_list<std::string> names, bool packaged, bool random = false, bool loop = true) {
    PackagePresent = packaged;
    SaverSetting.MusicList.clear();
    for (const std::string& name : names)
      SaverSetting.MusicList.push_back(name.find("://") == std::string::npos ? scratch.Folder() + name : name);
    SaverSetting.RandomMusic = random;
    SaverSetting.LoopMusic = loop;
  }

  std::string Track(const std::string& name) const { return scratch.Folder() + name; }

  // Runs the show's music from its start and collects each track as it starts, until `count` have
  // started or the music stopped.
  TStringList PlayedTracks(size_t count) {
    ShutDownMusic();
    TStringList played;
    // The handler is set before StartMusic, so a track that starts inside that call is collected
    // too. The qualified name is needed because the fixture's own Music method hides the free
    // function.
    tarnix::Music().OnTrackStart = [&](const std::string& track) { played.push_back(track); };
    StartMusic();
    // This time moves forward as long as something sounds, so a short gap between tracks is not
    // taken for the end. If the last sound is seen at tick 9000, the wait ends once the clock
    // passes 12000.
    uint32_t quietSince = clock.Ticks();
    PumpUntil(clock, loop, [&] {
      if (Sounding()) quietSince = clock.Ticks();
      return played.size() >= count || clock.Ticks() - quietSince > 3000;
    });
    return played;
  }

  // Whether any player is playing a track.
  static bool Sounding() {
    TMusicModule& m = tarnix::Music();
    // The first two players may exist while idle, so their state is asked. For the two web
    // controls existence counts as sounding, so they have to be gone before silence is measured.
    return (m.Mp3Player && m.Mp3Player->Playing()) ||
           (m.MciPlayer && m.MciPlayer->Mode() == TMciPlayer::TMPModes::mpPlaying) || m.WmpControl || m.RealControl;
  }

  ManualClock clock{1000};
  EventLoop loop{clock};
  testing::ScratchFolder scratch;
};

TEST_F(MusicModuleTest, PlannedOrderFollowsTheSettings) {
  struct Case {
    bool packaged, random, loop;
    size_t count;
    std::vector<std::string> expected;  // empty: checked by size below
    size_t size;
  };
  const std::string a = Track("a.mp3"), b = Track("b.MP3"), c = Track("c.mp3");
  const Case cases[] = {
      {true, false, true, 7, {a, b, c, a, b, c, a}, 7},  // packaged, sequential, looping
      {true, false, false, 7, {a, b, c}, 3},             // packaged, sequential, once
      {true, true, false, 20, {}, 20},                   // packaged, random: forever whatever LoopMusic says
      {false, false, true, 5, {a, b, c, a, b}, 5},
      {false, false, false, 5, {a, b, c}, 3},
      {false, true, false, 10, {}, 3},                   // unpackaged random without looping: as many as listed
      {false, true, true, 10, {}, 10},
  };
  for (const Case& t : cases) {
    Music({"a.mp3", "b.MP3", "c.mp3"}, t.packaged, t.random, t.loop);
    // A fixed state makes it visible if planning draws from the generator without putting it back.
    SetRandomState(12345);
    const TStringList order = PlannedTrackOrder(t.count);
    EXPECT_EQ(RandomState(), 12345u) << "the generator is left as it was";
    EXPECT_EQ(order.size(), t.size) << t.packaged << t.random << t.loop;
    if (!t.expected.empty()) {
      EXPECT_EQ(order, t.expected);
    }
    for (const std::string& track : order) EXPECT_TRUE(track == a || track == b || track == c) << track;
  }

  // Looping is on and two entries are good, yet the plan ends at the missing one: a packaged saver
  // does not skip it.
  Music({"a.mp3", "missing.mp3", "c.mp3"}, true);
  EXPECT_EQ(PlannedTrackOrder(5), TStringList{a}) << "an unusable packaged entry stops the music";
  SaverSetting.PlayMusic = false;
  EXPECT_TRUE(PlannedTrackOrder(5).empty());
}

TEST_F(MusicModuleTest, RealMediaKinds) {
  const std::pair<const char*, bool> cases[] = {
      {"http://host/a.rm", true},          {" HTTP://host/clip.RA ", true},  {"http://host/a.ram", true},
      {"http://host/show.smil", true},     {"rtsp://host/live", true},       {"RTSP://host/x.mp3", true},
      {"http://host/a.mp3", false},        {"http://host/a.rmx", false},     {"http://host.rm/stream", false},
      {"http://host/dir.ra/stream", false}, {"https://host/a.ogg", false},   {"http://host/a", false},
  };
  // The ending of the path decides, apart from case and outer blanks, and the rtsp addresses count
  // whatever their ending. So .rmx fails though it begins with .rm, and host.rm/stream fails
  // because the dot is in the host name.
  for (const auto& [address, real] : cases) EXPECT_EQ(IsRealMedia(address), real) << address;
}

TEST_F(MusicModuleTest, EachTrackGoesToThePlayerThatSuitsIt) {
  PlayTrack(Track("b.MP3"));  // the extension test ignores case
  EXPECT_NE(tarnix::Music().Mp3Player, nullptr);
  EXPECT_EQ(tarnix::Music().MciPlayer, nullptr);

  PlayTrack(Track("d.wav"));
  EXPECT_NE(tarnix::Music().MciPlayer, nullptr);
  EXPECT_TRUE(tarnix::Music().PollTimer && tarnix::Music().PollTimer->Enabled());

  StopAllPlayers(true);
  MusicUseMediaPlayerForMp3 = true;
  PlayTrack(Track("a.mp3"));
  EXPECT_NE(tarnix::Music().MciPlayer, nullptr) << "MediaPlayerMp3 sends MP3s to the media player";
  MusicUseMediaPlayerForMp3 = false;

  // Nothing listens on this port, so the test needs no outside server; it looks at which control
  // is made, not at sound.
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::ClosedLocalPort());
  PlayTrack(closed + "/a.ram");  // a play list, not a stream: nothing plays
  EXPECT_EQ(tarnix::Music().RealControl, nullptr);
  PlayTrack(closed + "/a.rm");
  EXPECT_NE(tarnix::Music().RealControl, nullptr);
  PlayTrack(closed + "/a.ogg");
  EXPECT_NE(tarnix::Music().WmpControl, nullptr);
  StopAllPlayers(true);
  EXPECT_EQ(tarnix::Music().WmpControl, nullptr);
  EXPECT_EQ(tarnix::Music().RealControl, nullptr);
  EXPECT_TRUE(tarnix::Music().MusicSet.CurrentTrack.empty());
}

TEST_F(MusicModuleTest, PackagedSaverPlaysItsTracksInTurnAndLoops) {
  Music({"a.mp3", "b.MP3", "d.wav", "c.mp3"}, true, false, true);
  // Six starts from four entries: the fifth and sixth show that the list began again. The WAV file
  // in the middle makes the music change players and change back.
  const TStringList played = PlayedTracks(6);
  EXPECT_EQ(played, (TStringList{Track("a.mp3"), Track("b.MP3"), Track("d.wav"), Track("c.mp3"), Track("a.mp3"),
                                 Track("b.MP3")}));
}

TEST_F(MusicModuleTest, PackagedSaverWithoutLoopingStopsAfterTheLastTrack) {
  Music({"a.mp3", "d.wav", "c.mp3"}, true, false, false);
  // One start more than the list holds is asked for, so the wait ends by silence and a wrong
  // fourth start would show up.
  const TStringList played = PlayedTracks(4);
  EXPECT_EQ(played, (TStringList{Track("a.mp3"), Track("d.wav"), Track("c.mp3")}));
  EXPECT_EQ(tarnix::Music().MusicIndex, -1);
}

TEST_F(MusicModuleTest, UnpackagedSaverPlaysItsPlayListOnce) {
  Music({"a.mp3", "d.wav", "c.mp3", "gone.mp3"}, false, false, false);
  const TStringList played = PlayedTracks(4);
  EXPECT_EQ(played, (TStringList{Track("a.mp3"), Track("d.wav"), Track("c.mp3")}));
  EXPECT_EQ(SaverSetting.MusicList.size(), 3u) << "the missing entry is dropped";
  EXPECT_TRUE(tarnix::Music().MusicSet.CurrentTrack.empty());
}

TEST_F(MusicModuleTest, WebTracksEndAndTheMusicGoesOn) {
  testing::LocalHttpServer server(testing::ReadBytes(SoundsFolder() + "tone.ogg"), "audio/ogg");
  // The media-control track before it has ended for good: its end moves the list on once only.
  Music({"d.wav", server.Address("/tone.ogg"), "a.mp3"}, false, false, false);
  EXPECT_EQ(PlayedTracks(5), (TStringList{Track("d.wav"), server.Address("/tone.ogg"), Track("a.mp3")}));

  // In a packaged saver too, the next entry of the music list follows.
  Music({server.Address("/tone.ogg"), "a.mp3"}, true, false, false);
  EXPECT_EQ(PlayedTracks(2), (TStringList{server.Address("/tone.ogg"), Track("a.mp3")}));
}

TEST_F(MusicModuleTest, BadTracksEndTheMusicAndSaySo) {
  const std::string good = testing::ReadBytes(SoundsFolder() + "tone.mp3");
  // Four ways for a file to be bad: no bytes, text under an MP3 name, an MP3 cut after 40 bytes,
  // and text under a WAV name, which goes to the other player.
  testing::WriteBytes(scratch.Path() / "empty.mp3", "");
  testing::WriteBytes(scratch.Path() / "text.mp3", std::string(4000, 'x'));
  testing::WriteBytes(scratch.Path() / "cut.mp3", good.substr(0, 40));
  testing::WriteBytes(scratch.Path() / "text.wav", std::string(4000, 'x'));
  const std::string silent = "http://127.0.0.1:" + std::to_string(testing::ClosedLocalPort()) + "/x.ogg";
  for (bool packaged : {true, false}) {
    for (const std::string bad : {"empty.mp3", "text.mp3", "cut.mp3", "text.wav", silent.c_str()}) {
      SCOPED_TRACE(bad + (packaged ? " packaged" : " unpackaged"));
      ShutDownMusic();
      // A good track follows and looping is on, so the music could go on; the checks below show
      // that it stays at the bad one.
      Music({bad, "a.mp3"}, packaged, false, true);
      ::testing::internal::CaptureStderr();
      StartMusic();
      Pump(clock, loop, 5000);
      const std::string said = ::testing::internal::GetCapturedStderr();
      const std::string expected = bad.find("://") == std::string::npos ? Track(bad) : bad;
      EXPECT_EQ(tarnix::Music().MusicSet.CurrentTrack, expected) << "the music stopped at the bad track";
      if (bad != silent) {  // an address fails later, while it is being contacted
        // Searching backwards from position 0 can match at the start alone, so this tests that the
        // notice begins with the text; the reason in brackets is left open.
        EXPECT_EQ(said.rfind("tarnix: the music stops: " + expected + " cannot be played (", 0), 0u) << said;
      }
      EXPECT_TRUE(!tarnix::Music().Mp3Player || !tarnix::Music().Mp3Player->Playing());
      StopAllPlayers(true);
    }
  }
  // A missing packaged entry stops the music before any player starts.
  ShutDownMusic();
  Music({"missing.mp3", "a.mp3"}, true);
  StartMusic();
  Pump(clock, loop, 3000);
  EXPECT_TRUE(tarnix::Music().MusicSet.CurrentTrack.empty());
  EXPECT_EQ(tarnix::Music().Mp3Player, nullptr);
}

TEST_F(MusicModuleTest, NoSoundOutputMeansSilenceNotALoop) {
  SetMusicPcmOutput("");
  MediaEngine::SetAudioSink("");
  LeakCheckPause quiet;
  for (bool packaged : {true, false}) {
    ShutDownMusic();
    Music({"a.mp3", "b.MP3"}, packaged, false, true);  // LoopMusic on
    StartMusic();
    Pump(clock, loop, 10000);
    auto& player = tarnix::Music().Mp3Player;
    ASSERT_NE(player, nullptr);
    if (player->Playing()) GTEST_SKIP() << "this machine has a sound output";
    EXPECT_EQ(player->LastErrorCode(), 5) << "Output device failure";
    // After 10000 ms the list is still at its first track, so the failed device did not make the
    // music run through the tracks.
    EXPECT_EQ(tarnix::Music().MusicSet.CurrentTrack, Track("a.mp3"));
    StopAllPlayers(true);
  }
}

TEST_F(MusicModuleTest, NothingPlaysWithoutMusic) {
  Music({"a.mp3"}, true);
  SaverSetting.PlayMusic = false;
  StartMusic();
  Music({}, true);
  // The Music helper leaves PlayMusic alone, so it has to be switched on again for the empty list
  // to be the one reason for silence.
  SaverSetting.PlayMusic = true;
  StartMusic();
  EXPECT_EQ(tarnix::Music().Mp3Player, nullptr);
  EXPECT_EQ(tarnix::Music().MciPlayer, nullptr);
}

TEST_F(MusicModuleTest, WithoutADecoderLibraryTheMediaEnginePlaysTheMp3s) {
  SystemFolder = scratch.Folder();  // no decoder library here
  for (bool packaged : {true, false}) {
    Music({"a.mp3", "c.mp3"}, packaged, false, false);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PlayedTracks(3), (TStringList{Track("a.mp3"), Track("c.mp3")}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tarnix: the MP3 decoder library libmpegdll.so cannot be used (Can't load MPEG library; looked in " +
                        scratch.Folder() + "): MP3 tracks play through the media engine instead\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
    // The player object is made and then fails to load; it stays in place unloaded while the
    // tracks go elsewhere.
    ASSERT_NE(tarnix::Music().Mp3Player, nullptr);
    EXPECT_FALSE(tarnix::Music().Mp3Player->Loaded());
  }
}

TEST_F(MusicModuleTest, TracksWithoutSoundMoveOnUntilEveryTrackHasFailedInARow) {
  // On Linux a write to /dev/full fails as if the disk had no space left, so a good MP3 can be
  // decoded while its samples do not get out.
  SetMusicPcmOutput("/dev/full");  // the output refuses every MP3 sample
  for (bool packaged : {true, false}) {
    SCOPED_TRACE(packaged ? "packaged" : "unpackaged");
    Music({"a.mp3", "b.MP3", "c.mp3"}, packaged, false, true);
    ::testing::internal::CaptureStderr();
    // Six starts are asked for and looping is on, but three failures in a row equal the length of
    // the list, and the music stops.
    EXPECT_EQ(PlayedTracks(6), (TStringList{Track("a.mp3"), Track("b.MP3"), Track("c.mp3")}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tarnix: no track of the music list gave any sound (the last was " + Track("c.mp3") +
                  "); the music stops\n");

    // One track with sound keeps the list going.
    Music({"a.mp3", "d.wav"}, packaged, false, true);
    // The WAV file goes to the fake sink and sounds, which starts the count of failures again:
    // a.mp3 makes it 1, d.wav clears it, so it does not reach the list's length of 2.
    EXPECT_EQ(PlayedTracks(5), (TStringList{Track("a.mp3"), Track("d.wav"), Track("a.mp3"), Track("d.wav"),
                                            Track("a.mp3")}));
  }
}

}  // namespace
}  // namespace tarnix

/*
 * Plays short sounds through the media engine and checks its states, positions, lengths and end
 * notices, for local files as well as for an address served by the test itself. The engine works
 * through the event loop, so after starting playback a test must pump the loop until the awaited
 * state or end arrives.
 */
#include "toolkit/media/MediaEngine.h"

#include <gtest/gtest.h>

#include "tests/base/ScratchFolder.h"
#include "tests/sounds/LocalHttpServer.h"
#include "tests/sounds/LoopPump.h"
#include "toolkit/ui/EventLoop.h"

namespace tarnix {
namespace {

using testing::PumpUntil;
using testing::SoundsFolder;

class MediaEngineTest : public ::testing::Test {
 protected:
  // The sink is set for the whole class, before the first fixture creates an engine. GStreamer's
  // fakesink discards the sound, so no audio device is needed.
  static void SetUpTestSuite() { MediaEngine::SetAudioSink("fakesink"); }
  static void TearDownTestSuite() { MediaEngine::SetAudioSink(""); }

  // ends already holds 0 here, because member initialisers run before the constructor's body.
  MediaEngineTest() { engine.SetOnEnd([this] { ++ends; }); }

  ManualClock clock{1000};
  EventLoop loop{clock};
  // The order of these members matters: the loop is built on the clock and the engine on the loop,
  // and they are destroyed in reverse.
  MediaEngine engine{loop};
  testing::ScratchFolder scratch;
  int ends = 0;
};

TEST_F(MediaEngineTest, PlaysLocalFilesToTheirEnd) {
  for (const char* name : {"tone.wav", "tone.ogg", "tone.mp3"}) {
    // One engine plays all three files in turn, so the count starts afresh for each.
    ends = 0;
    engine.OpenFile(SoundsFolder() + name);
    EXPECT_EQ(engine.GetState(), MediaEngine::State::Stopped) << name;
    const int64_t length = engine.LengthMs();
    EXPECT_NEAR(length, std::string(name) == "tone.mp3" ? 2000 : 500, 60) << name;
    engine.Play();
    ASSERT_TRUE(PumpUntil(clock, loop, [&] { return ends == 1; })) << name;
    EXPECT_EQ(engine.GetState(), MediaEngine::State::Ended);
    EXPECT_EQ(engine.PositionMs(), engine.LengthMs());
    EXPECT_NEAR(engine.LengthMs(), length, 60);

    engine.Play();  // an ended medium plays again from its start
    ASSERT_TRUE(PumpUntil(clock, loop, [&] { return ends == 2; })) << name;
  }
  engine.Close();
  EXPECT_EQ(engine.GetState(), MediaEngine::State::Closed);
}

TEST_F(MediaEngineTest, FilesThatCannotBePlayedAreRefusedAtOpen) {
  const std::string good = testing::ReadBytes(SoundsFolder() + "tone.wav");
  testing::WriteBytes(scratch.Path() / "empty.wav", "");
  testing::WriteBytes(scratch.Path() / "text.ogg", std::string(3000, 't'));
  // 30 bytes end inside the header, since a WAV file needs at least 44 bytes before its first
  // sample.
  testing::WriteBytes(scratch.Path() / "header.wav", good.substr(0, 30));
  for (const char* name : {"missing.wav", "empty.wav", "text.ogg", "header.wav"}) {
    EXPECT_THROW(engine.OpenFile(scratch.Folder() + name), MediaError) << name;
    // The same engine is used for every name, so a refused file must also leave it ready for the
    // next open.
    EXPECT_EQ(engine.GetState(), MediaEngine::State::Closed) << name;
  }
}

TEST_F(MediaEngineTest, PlaysAnAddressServedOnThisMachine) {
  testing::LocalHttpServer server(testing::ReadBytes(SoundsFolder() + "tone.ogg"), "audio/ogg");
  engine.PlayAddress(server.Address("/tone.ogg"));
  ASSERT_TRUE(PumpUntil(clock, loop, [&] { return ends == 1; }));
  // A stream may end before its length is known: then what was played counts as its length.
  EXPECT_GT(engine.PositionMs(), 300);
  // Exact equality is asked for, while the length in milliseconds is only bounded from below.
  EXPECT_EQ(engine.PositionMs(), engine.LengthMs());
  EXPECT_GE(server.Requests(), 1);
}

TEST_F(MediaEngineTest, AnAddressThatDoesNotAnswerFailsWithoutAnEnd) {
  engine.PlayAddress("http://127.0.0.1:" + std::to_string(testing::ClosedLocalPort()) + "/tone.ogg");
  // The failure arrives through the loop and not as an exception from PlayAddress, so the state is
  // what to wait for.
  ASSERT_TRUE(PumpUntil(clock, loop, [&] { return engine.GetState() == MediaEngine::State::Failed; }));
  // A failure must not count as an end, or a listener would take it for a sound that had finished.
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(engine.PositionMs(), 0);
  EXPECT_EQ(engine.LengthMs(), 0);
}

}  // namespace
}  // namespace tarnix

// The show decodes the picture that comes next while the one on screen rests.
#include <gtest/gtest.h>

#include "show/RunTarnixscreen.h"
#include "tests/base/ScratchFolder.h"
#include "tests/fixtures/PictureFixtures.h"
#include "tests/gfx/PixelAccess.h"
#include "tests/show/ShowFixture.h"
#include "toolkit/base/Random.h"

namespace tarnix::testing {
namespace {

constexpr TColor kFirstB = 0x00FF00;  // b.png as Pictures writes it
constexpr TColor kSecondB = 0x808080;

class RunnerReadAheadTest : public ShowTest {
 protected:
  TTarnixscreen& Control() { return form_->Runner->ShowControl; }
  TColor Middle() {
    const Bitmap& screen = form_->Window().Surface();
    return PixelAt(screen, screen.Width() / 2, screen.Height() / 2);
  }
  // Once the read-ahead is done, b.png changes on disk: a picture taken from the read-ahead
  // shows the first b.png, one decoded when it is due the second.
  void ChangeBOnceReadAhead() {
    Control().ReadAheadWorker().Wait();
    PictureFile("b.png", kSecondB);
  }
  // A hash of what the window shows.
  uint64_t Frame() {
    const Bitmap& screen = form_->Window().Surface();
    uint64_t hash = 1469598103934665603u;
    for (int32_t y = 0; y < screen.Height(); ++y)
      for (size_t i = 0; i < size_t(screen.Width()) * 3; ++i) hash = (hash ^ screen.Row(y)[i]) * 1099511628211u;
    return hash;
  }
};

TEST_F(RunnerReadAheadTest, TheNextPictureInOrderOrForwardThroughTheHistoryWasReadAhead) {
  Settings("[Set]\nuseeffects=\nImageInterval=3\nImageSequence=0\n");
  Pictures({"a.png", "b.png", "c.png"});
  StartShow();
  // Nothing shown before is kept: b.png written back within the same tick of the file clock,
  // with its former size, would otherwise be taken from what was kept.
  Control().DecodedPictures().SetBound(0);
  RunUntilShown(1);
  ChangeBOnceReadAhead();
  RunUntilShown(2);
  EXPECT_EQ(shown_.back().Index, 1);
  EXPECT_EQ(Middle(), kFirstB);

  // Stepped back to a.png, the show goes forward through the history to b.png: read ahead too,
  // and now the second b.png.
  RunUntilShown(3);
  for (int step = 0; step < 2; ++step) {
    form_->Runner->ShowPrevious();
    RunFor(0);
  }
  ASSERT_EQ(shown_.back().Index, 0);
  Control().ReadAheadWorker().Wait();
  PictureFile("b.png", kFirstB);
  RunUntilShown(shown_.size() + 1);
  EXPECT_EQ(shown_.back().Index, 1);
  EXPECT_EQ(Middle(), kSecondB);
}

TEST_F(RunnerReadAheadTest, WithoutReadAheadThePictureIsDecodedWhenDue) {
  EnvScope off("TARNIX_READ_AHEAD", "0");
  Settings("[Set]\nuseeffects=\nImageInterval=3\nImageSequence=0\n");
  Pictures({"a.png", "b.png", "c.png"});
  StartShow();
  RunUntilShown(1);
  ChangeBOnceReadAhead();
  RunUntilShown(2);
  EXPECT_EQ(Middle(), kSecondB);
}

TEST_F(RunnerReadAheadTest, AValueThatMeansNeitherOnNorOffIsSaidOnceAndReadsAhead) {
  EnvScope wrong("TARNIX_READ_AHEAD", "no");
  Settings("[Set]\nuseeffects=\nImageInterval=3\nImageSequence=0\n");
  Pictures({"a.png", "b.png", "c.png"});
  ::testing::internal::CaptureStderr();
  for (int show = 0; show < 2; ++show) {
    form_.reset();
    shown_.clear();
    StartShow();
    RunUntilShown(1);
  }
  ChangeBOnceReadAhead();
  RunUntilShown(2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tarnix: TARNIX_READ_AHEAD is \"no\", neither 0 (off) nor 1 (on); pictures are read ahead\n");
  EXPECT_EQ(Middle(), kFirstB);
}

// The random order draws the next pick ahead of time from the generator that also draws styles,
// places and motions, and a picture shown again is a copy of the one decoded before: a seed shows
// the very same frames with and without either.
TEST_F(RunnerReadAheadTest, ARandomShowOfASeedShowsTheSameFramesWithAndWithoutReadAheadOrKeptPictures) {
  const struct {
    bool readAhead, keep;
  } runs[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  std::vector<uint64_t> frames[4];
  std::vector<std::pair<int32_t, TShowStyle>> picks[4];
  for (size_t run = 0; run < 4; ++run) {
    SCOPED_TRACE(std::string("read ahead ") + (runs[run].readAhead ? "on" : "off") + ", pictures kept " +
                 (runs[run].keep ? "on" : "off"));
    EnvScope choice("TARNIX_READ_AHEAD", runs[run].readAhead ? "1" : "0");
    shown_.clear();
    form_.reset();
    Settings("[Set]\nImageSequence=1\nImageInterval=1\nEffectSpeed2=2\nuseeffects=1,5,9,30,60,130,\n"
             "RandomPosition=1\nPanZoom=1\n");
    Pictures({"a.png", "b.png", "c.png", "d.png", "e.png"});
    StartShow();
    if (!runs[run].keep) Control().DecodedPictures().SetBound(0);
    SetRandomState(7);  // after the form's own reseed
    for (int k = 0; k < 400; ++k) {
      RunFor(40);
      frames[run].push_back(Frame());
    }
    for (const Shown& s : shown_) picks[run].push_back({s.Index, s.Style});
    EXPECT_EQ(Control().DecodedPictures().Bytes() > 0, runs[run].keep);
  }
  EXPECT_GT(picks[0].size(), 8u);
  for (size_t run = 1; run < 4; ++run) {
    EXPECT_EQ(picks[run], picks[0]) << run;
    EXPECT_TRUE(frames[run] == frames[0]) << run;
  }
}

// A picture that cannot be shown is named when it is due, once, in the words of a load.
TEST_F(RunnerReadAheadTest, AFailureOfTheReadAheadIsSaidOnceWhenThePictureIsDue) {
  std::string said[2];
  for (bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead);
    EnvScope choice("TARNIX_READ_AHEAD", readAhead ? "1" : "0");
    shown_.clear();
    form_.reset();
    Settings("[Set]\nuseeffects=\nImageInterval=3\nImageSequence=0\n");
    Pictures({"a.png", "b.png", "c.png"});
    WriteBytes(SaverSetting.PictureList[1], "not a picture");
    ::testing::internal::CaptureStderr();
    StartShow();
    RunUntilShown(1);
    Control().ReadAheadWorker().Wait();
    RunFor(1000);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said before it was due";
    ::testing::internal::CaptureStderr();
    RunUntilShown(4);
    said[readAhead] = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ShownIndices(), (std::vector<int32_t>{0, 2, 0, 2}));
  }
  EXPECT_EQ(said[1], said[0]);
  const std::string named = "\"" + SaverSetting.PictureList[1] + "\": ";
  const size_t at = said[1].find(named);
  ASSERT_NE(at, std::string::npos) << said[1];
  EXPECT_EQ(said[1].find(named, at + 1), std::string::npos) << said[1];
}

}  // namespace
}  // namespace tarnix::testing

#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/transitions/ControlFixture.h"
#include "transitions/AnimateThread.h"

namespace tarnix::testing {
namespace {

std::vector<int> Range(int from, int to, int step) {
  std::vector<int> v;
  for (int p = from; step > 0 ? p <= to : p >= to; p += step) v.push_back(p);
  return v;
}

struct RunCase {
  uint16_t Step;
  bool Reverse;
  std::vector<int> Expected;
};

// Every case runs once on the worker thread and once in the UI thread's own loop.
struct ControlRunTest : ControlFixture, ::testing::WithParamInterface<bool> {
  ControlRunTest() { control.SetThreaded(GetParam()); }
};

TEST_P(ControlRunTest, StepSequencesEndOnceAtTheCappedLastStep) {
  std::vector<int> forward3 = Range(3, 99, 3);
  forward3.push_back(100);
  const RunCase cases[] = {
      {3, false, forward3},
      {30, true, {100, 70, 40, 10, 0}},
      {100, false, {100}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Step " << c.Step << (c.Reverse ? " reverse" : ""));
    ProbeScreen screen(loop, &window);
    screen.SetAutoSize(false);
    screen.SetColor(kBlue);
    screen.SetThreaded(GetParam());
    std::vector<int> seen;
    int completed = 0;
    screen.OnProgress = [&](TCustomTarnixscreen& s) { seen.push_back(s.Progress()); };
    screen.OnComplete = [&](TCustomTarnixscreen&) { ++completed; };
    screen.SetStep(c.Step);
    screen.SetReverse(c.Reverse);
    const Picture p = SolidPicture(20, 10, kRed);
    screen.SetPicture(&p);
    screen.Execute();
    loop.RunUntil([&] { return !screen.Busy(); });
    EXPECT_EQ(seen, c.Expected);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(screen.WorkerThread(), nullptr);
    // The last frame stays: the whole picture, or the snapshot after a reverse run.
    EXPECT_EQ(PixelAt(screen.ScreenBitmap(), 10, 5), c.Reverse ? kBlue : kRed);
  }
}

TEST_P(ControlRunTest, EventsOfOneFrameComeInOrder) {
  control.SetStep(50);
  window.SetOnPaint([this](Bitmap&, const Rect&) { events.push_back("paint"); });
  control.OnBeforeNewFrame = [this](TCustomTarnixscreen&, const Bitmap&, Bitmap&) { events.push_back("before"); };
  control.OnAfterNewFrame = [this](TCustomTarnixscreen&, const Bitmap&, Bitmap&) { events.push_back("after"); };
  Load(80, 60, kRed);
  events.clear();
  control.Execute();
  RunToEnd();
  const std::vector<std::string> frame{"before", "after", "paint", "progress"};
  std::vector<std::string> expected = frame;
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.push_back("complete");
  EXPECT_EQ(events, expected);
}

TEST_P(ControlRunTest, FramesAreAtLeastDelayApart) {
  control.SetStep(10);
  control.SetDelay(40);
  std::vector<uint32_t> times;
  control.OnProgress = [&](TCustomTarnixscreen&) { times.push_back(clock.Ticks()); };
  Load(80, 60, kRed);
  control.Execute();
  RunToEnd();
  ASSERT_EQ(times.size(), 10u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 40u) << "frame " << i;
}

TEST_P(ControlRunTest, ExecuteWithoutPictureOrWhileBusyDoesNothing) {
  control.Execute();
  EXPECT_FALSE(control.Busy());
  EXPECT_TRUE(progress.empty());

  control.SetManual(true);
  Load(80, 60, kRed);
  control.Execute();
  ASSERT_TRUE(control.Busy());
  control.SetProgress(50);
  control.Execute();  // ignored: the run goes on from 50
  EXPECT_EQ(control.Progress(), 50);
  EXPECT_EQ(progress, (std::vector<int>{50}));
}

TEST_P(ControlRunTest, ManualModeDrawsOnlyWhatIsWritten) {
  control.SetManual(true);
  control.SetStyle(5);
  Load(80, 60, kRed);
  control.Execute();
  EXPECT_TRUE(progress.empty());  // the run starts at the progress already current
  control.SetProgress(250);
  control.SetProgress(30);
  loop.ProcessMessages();
  EXPECT_EQ(progress, (std::vector<int>{100, 30}));
  // Going back repaints the whole picture: what lies right of the reveal is the snapshot again.
  EXPECT_EQ(PixelAt(window.Surface(), 10, 30), kRed);
  EXPECT_EQ(PixelAt(window.Surface(), 70, 30), kBlue);
  EXPECT_TRUE(control.Busy());
  EXPECT_EQ(completions, 0);

  // Switching manual off continues the timed run from the current progress.
  control.SetStep(35);
  control.SetManual(false);
  RunToEnd();
  EXPECT_EQ(progress, (std::vector<int>{100, 30, 65, 100}));
  EXPECT_EQ(completions, 1);
}

// The show stops the control from an input message, handled by the UI thread between frames.
TEST_P(ControlRunTest, StopInTheMiddleEndsWithoutCompletion) {
  control.SetStep(1);
  control.SetStyle(5);
  Load(80, 60, kRed);
  bool stoppedCleanly = false;
  window.SetOnInput([&](const InputEvent&) {
    control.Stop();
    stoppedCleanly = !control.Busy() && control.WorkerThread() == nullptr && !control.Stopping();
  });
  control.OnProgress = [&](TCustomTarnixscreen& c) {
    progress.push_back(c.Progress());
    if (c.Progress() == 5) loop.PostInput(window, {InputKind::KeyDown, 0, 0, MouseButton::None, kKeyEscape});
  };
  control.Execute();
  RunToEnd();
  EXPECT_TRUE(stoppedCleanly);
  EXPECT_EQ(completions, 0);
  ASSERT_FALSE(progress.empty());
  const int last = progress.back();
  EXPECT_GT(last, 0);
  EXPECT_LT(last, 100);
  // The last frame stays on screen.
  loop.ProcessMessages();
  EXPECT_EQ(PixelAt(window.Surface(), 0, 30), kRed);
  EXPECT_EQ(PixelAt(window.Surface(), 79, 30), kBlue);
  // No frame arrives afterwards.
  const size_t frames = progress.size();
  clock.Advance(1000);
  loop.ProcessMessages();
  EXPECT_EQ(progress.size(), frames);
}

TEST_P(ControlRunTest, StopFromAProgressHandlerEndsTheRun) {
  control.SetStep(10);
  Load(80, 60, kRed);
  control.OnProgress = [&](TCustomTarnixscreen& c) {
    progress.push_back(c.Progress());
    if (c.Progress() == 30) c.Stop();
  };
  control.Execute();
  RunToEnd();
  EXPECT_EQ(progress, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(control.Stopping());
  // A new run starts cleanly afterwards.
  control.OnProgress = nullptr;
  control.Execute();
  RunToEnd();
  EXPECT_EQ(completions, 1);
}

TEST_P(ControlRunTest, StopAtTheLastStepStillFiresNoCompletion) {
  control.SetStep(50);
  Load(80, 60, kRed);
  control.OnProgress = [&](TCustomTarnixscreen& c) {
    if (c.Progress() == 100) c.Stop();
  };
  control.Execute();
  RunToEnd();
  EXPECT_EQ(completions, 0);
}

TEST_P(ControlRunTest, DestroyingARunningControlDoesNotComplete) {
  auto screen = std::make_unique<TTarnixscreen>(loop, &window);
  int completed = 0, frames = 0;
  screen->SetThreaded(GetParam());
  screen->SetManual(!GetParam());  // a non-threaded timed run would finish inside Execute
  screen->OnComplete = [&](TCustomTarnixscreen&) { ++completed; };
  screen->OnProgress = [&](TCustomTarnixscreen&) { ++frames; };
  const Picture p = SolidPicture(30, 30, kRed);
  screen->SetPicture(&p);
  screen->Execute();
  loop.ProcessMessages();
  screen.reset();
  EXPECT_EQ(completed, 0);
  loop.ProcessMessages();
  EXPECT_TRUE(IsRectEmpty(window.InvalidArea()));
}

// A handler may destroy the control: from a frame's OnProgress in the middle of the run or from
// OnComplete at its end. Neither may hang (a threaded run's worker is waiting for that handler) nor
// touch the freed control; the worker of a threaded run frees itself once the handler returned.
TEST_P(ControlRunTest, AHandlerMayDestroyTheControl) {
  for (const bool inComplete : {false, true}) {
    SCOPED_TRACE(inComplete ? "OnComplete" : "OnProgress");
    auto screen = std::make_unique<TTarnixscreen>(loop, &window);
    int frames = 0, completed = 0;
    screen->SetThreaded(GetParam());
    screen->SetStep(25);
    screen->OnProgress = [&, inComplete](TCustomTarnixscreen& s) {
      ++frames;
      if (!inComplete && s.Progress() == 50) screen.reset();  // last: the handler itself goes too
    };
    screen->OnComplete = [&, inComplete](TCustomTarnixscreen&) {
      ++completed;
      if (inComplete) screen.reset();
    };
    const Picture p = SolidPicture(30, 30, kRed);
    screen->SetPicture(&p);
    screen->Execute();
    loop.RunUntil([&] { return !screen; });
    while (TAnimateThread::OrphansRunning() > 0) std::this_thread::yield();
    EXPECT_EQ(frames, inComplete ? 4 : 2);
    EXPECT_EQ(completed, inComplete ? 1 : 0);
    loop.ProcessMessages();
  }
}

INSTANTIATE_TEST_SUITE_P(Threaded, ControlRunTest, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(InTheUIThread, ControlRunTest, ::testing::Values(false));

// Stop called straight after Execute: the worker is blocked handing its first step to the UI
// thread. Stop must serve that step and the worker's end, then return with the worker gone.
TEST_F(ControlFixture, StopServesTheWorkerItWaitsFor) {
  Load(80, 60, kRed);
  control.Execute();
  ASSERT_NE(control.WorkerThread(), nullptr);
  control.Stop();
  EXPECT_FALSE(control.Busy());
  EXPECT_EQ(control.WorkerThread(), nullptr);
  EXPECT_EQ(completions, 0);
  EXPECT_LE(progress.size(), 1u);
}

// A failing frame is skipped by the worker, but ends a run in the UI loop and reaches the caller.
TEST_F(ControlFixture, AFailingFrameIsSkippedByTheWorker) {
  control.SetStep(25);
  control.OnAfterNewFrame = [](TCustomTarnixscreen& c, const Bitmap&, Bitmap&) {
    if (c.Progress() == 50) throw std::runtime_error("frame failed");
  };
  Load(80, 60, kRed);
  control.Execute();
  RunToEnd();
  EXPECT_EQ(progress, (std::vector<int>{25, 75, 100}));  // 50 drew but raised before OnProgress
  EXPECT_EQ(completions, 1);
}

TEST_F(ControlFixture, AFailingFrameEndsARunInTheUILoop) {
  control.SetThreaded(false);
  control.SetStep(25);
  control.OnAfterNewFrame = [](TCustomTarnixscreen& c, const Bitmap&, Bitmap&) {
    if (c.Progress() == 50) throw std::runtime_error("frame failed");
  };
  Load(80, 60, kRed);
  EXPECT_THROW(control.Execute(), std::runtime_error);
  EXPECT_FALSE(control.Busy());
  EXPECT_EQ(completions, 0);
  // The next run starts normally.
  control.OnAfterNewFrame = nullptr;
  control.Execute();
  EXPECT_EQ(completions, 1);
}

TEST_F(ControlFixture, StepIsKeptBetweenOneAndHundred) {
  const std::pair<uint16_t, uint16_t> cases[] = {{0, 1}, {1, 1}, {100, 100}, {250, 100}};
  for (auto [written, stored] : cases) {
    control.SetStep(written);
    EXPECT_EQ(control.Step(), stored) << written;
  }
}

TEST_F(ControlFixture, ManualSwitchWhileIdleResetsProgressToTheStart) {
  control.SetReverse(true);
  control.SetManual(true);
  EXPECT_EQ(control.Progress(), 100);
  control.SetReverse(false);
  control.SetManual(false);
  EXPECT_EQ(control.Progress(), 0);
  EXPECT_TRUE(progress.empty());
}

}  // namespace
}  // namespace tarnix::testing

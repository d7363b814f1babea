/*
 * Checks what a single transition frame leaves in the control's own screen bitmap and in the
 * window, and which handlers run around it. In the manual tests Start begins a run that draws
 * nothing by itself, and each SetProgress then draws one frame. Some styles repaint the window
 * within that call, while others only mark an area that the next ProcessMessages paints, so the
 * two surfaces can differ for a while. The remaining tests cover runs that end by themselves, the
 * source of the snapshot and the state Clear needs.
 */
#include "tests/transitions/ControlFixture.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix::testing {
namespace {

using ControlFrameTest = ControlFixture;

// Frames are drawn one by one in manual mode: the control shows blue, the new picture is red.
struct ManualFrameTest : ControlFixture {
  // Calls of the two frame handlers. A test that installs its own handlers replaces the counting
  // ones, and these then stay 0.
  int before = 0, after = 0;
  ManualFrameTest() {
    control.SetManual(true);
    control.OnBeforeNewFrame = [this](TCustomTarnixscreen&, const Bitmap&, Bitmap&) { ++before; };
    control.OnAfterNewFrame = [this](TCustomTarnixscreen&, const Bitmap&, Bitmap&) { ++after; };
  }
  // The picture covers the whole 80 x 60 control, so picture, control and window coordinates are
  // the same in these tests.
  void Start(TShowStyle style) {
    control.SetStyle(style);
    Load(80, 60, kRed);
    control.Execute();
  }
  TColor Shown(int32_t x, int32_t y) const { return PixelAt(window.Surface(), x, y); }
};

TEST_F(ManualFrameTest, RectangleStyleCopiesItsPairAndReachesTheScreenAtOnce) {
  Start(5);  // reveal from left
  // Taken after Start, so that only the repaint made by the frame itself is counted.
  const int presents = window.PresentCount();
  control.SetProgress(50);
  EXPECT_EQ(window.PresentCount(), presents + 1);  // the synchronous repaint
  // Half of 80 columns is 40: columns 0 to 39 are revealed and column 40 is the first still blue.
  EXPECT_EQ(Shown(39, 30), kRed);
  EXPECT_EQ(Shown(40, 30), kBlue);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
}

TEST_F(ManualFrameTest, MultiPartStyleDrawsItsPartsAndTheComposedPair) {
  Start(12);  // reveal in from both sides: hw = 20, parts 0..20 and 59..79
  control.SetProgress(50);
  // Both parts include their end columns, so 20 and 59 are red while their inner neighbours 21 and
  // 58 still show the snapshot.
  EXPECT_EQ(Shown(20, 30), kRed);
  EXPECT_EQ(Shown(21, 30), kBlue);
  EXPECT_EQ(Shown(58, 30), kBlue);
  EXPECT_EQ(Shown(59, 30), kRed);
}

TEST_F(ManualFrameTest, FrameHandlersDrawUnderAndOverTheStyle) {
  control.OnBeforeNewFrame = [](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) {
    FillRect(screen, screen.Bounds(), kGreen);
  };
  control.OnAfterNewFrame = [](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) {
    FillRect(screen, {0, 0, 1, 1}, kBlack);
  };
  Start(5);
  control.SetProgress(50);
  EXPECT_EQ(Shown(0, 0), kBlack);
  EXPECT_EQ(Shown(10, 30), kRed);
  // Only the style's rectangle is invalidated: the rest of the frame reaches the screen later.
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 70, 30), kGreen);
  EXPECT_EQ(Shown(70, 30), kBlue);
}

TEST_F(ManualFrameTest, StyleZeroWithCustomDrawShowsWhatTheHandlerLeaves) {
  int custom = 0;
  control.OnCustomDraw = [&](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) {
    ++custom;
    FillRect(screen, {0, 0, 40, 60}, kGreen);
  };
  Start(0);
  control.SetProgress(50);
  EXPECT_EQ(control.Progress(), 50);
  EXPECT_EQ(Shown(10, 30), kGreen);
  EXPECT_EQ(Shown(70, 30), kBlue);
  control.SetProgress(100);  // the whole picture is drawn over the handler's frame
  EXPECT_EQ(Shown(10, 30), kRed);
  // The handler runs for the frame at 100 too, even though the picture then covers what it drew.
  EXPECT_EQ(custom, 2);
}

TEST_F(ManualFrameTest, TableStyleFramesWaitForTheNextPaint) {
  Start(150);
  const int presents = window.PresentCount();
  control.SetProgress(100);
  EXPECT_EQ(window.PresentCount(), presents);
  // The frame is complete in the control's bitmap by now; only its way to the window is left to
  // the message loop.
  EXPECT_EQ(after, 1);
  loop.ProcessMessages();
  EXPECT_EQ(Shown(40, 30), kRed);
}

TEST_F(ManualFrameTest, OutOfRangeStyleOnlyRestoresTheSnapshot) {
  Start(200);
  control.SetProgress(100);
  EXPECT_EQ(before, 1);
  // Without a style to draw, the frame ends after the before handler: the after handler is not
  // called, nothing is invalidated, and even at 100 the bitmap holds the old blue.
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(IsRectEmpty(window.InvalidArea()));
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 40, 30), kBlue);
}

TEST_F(ControlFrameTest, OutOfRangeStyleStillRunsToCompletion) {
  control.SetStyle(173);
  control.SetStep(25);
  Load(80, 60, kRed);
  control.Execute();
  RunToEnd();
  // Progress and completion follow the step alone, whether or not the style draws anything.
  EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
  EXPECT_EQ(completions, 1);
}

TEST_F(ControlFrameTest, StyleZeroShowsThePictureAtOnceAndCompletesAtTheNextStep) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "in the UI loop");
    progress.clear();
    completions = 0;
    control.SetThreaded(threaded);
    control.SetStyle(0);
    // Each pass loads another colour, so a pixel left over from the first pass cannot satisfy the
    // second.
    Load(80, 60, threaded ? kRed : kGreen);
    control.Execute();
    RunToEnd();
    EXPECT_EQ(progress, (std::vector<int>{100}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PixelAt(window.Surface(), 40, 30), threaded ? kRed : kGreen);
  }
}

TEST_F(ControlFrameTest, ReverseStyleZeroEndsToo) {
  control.SetStyle(0);
  control.SetReverse(true);
  control.SetThreaded(false);
  Load(80, 60, kRed);
  control.Execute();
  // No RunToEnd is needed: without a worker the run is over when Execute returns. The picture
  // stays on show although the run was reversed.
  EXPECT_FALSE(control.Busy());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(PixelAt(window.Surface(), 40, 30), kRed);
}

// The snapshot is what the screen showed under the new picture's area.
TEST_F(ControlFrameTest, SnapshotComesFromTheScreenUnderThePicture) {
  Bitmap halves(80, 60, kRed);
  FillRect(halves, {40, 0, 80, 60}, kGreen);
  Picture first;
  first.Assign(std::move(halves));
  control.SetStyle(0);
  control.SetThreaded(false);
  control.SetPicture(&first);
  control.Execute();
  // The window must really show the two halves before the next run, as its snapshot is taken from
  // there.
  loop.ProcessMessages();

  control.SetCenter(true);
  control.SetStyle(200);  // frames show only the snapshot
  control.SetManual(true);
  // A picture smaller than the control gives the bitmap an offset of (20, 15), so reading the
  // snapshot from the wrong place would show in the colours.
  Load(40, 30, kBlack);
  control.Execute();
  control.SetProgress(50);
  EXPECT_EQ(control.PictureRect(), (Rect{20, 15, 60, 45}));
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 5, 15), kRed);     // screen (25, 30)
  EXPECT_EQ(PixelAt(control.ScreenBitmap(), 35, 15), kGreen);  // screen (55, 30)
}

TEST_F(ControlFrameTest, ClearWorksOnlyWhenIdle) {
  control.SetManual(true);
  Load(80, 60, kRed);
  control.Execute();
  control.SetProgress(100);
  // A manual run stays busy even at 100, so this Clear leaves the bitmap alone until Stop has
  // ended the run.
  control.Clear();
  EXPECT_FALSE(control.ScreenBitmap().Empty());

  control.Stop();
  control.Clear();
  EXPECT_TRUE(control.ScreenBitmap().Empty());
  loop.ProcessMessages();
  EXPECT_EQ(PixelAt(window.Surface(), 40, 30), kBlue);
}

}  // namespace
}  // namespace tarnix::testing

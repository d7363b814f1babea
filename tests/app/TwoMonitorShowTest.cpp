// The saver on an X server with two monitors side by side (the right one smaller): with the image
// on one monitor, the main window covers the left monitor and a cover window shows a live, scaled
// copy of it on the right one; without, one window spans both. A key (or a click on the other
// monitor) ends the show, and nothing is left behind.
#include <cstdio>

#include "tests/app/ShowOnScreenFixture.h"
#include "tests/fixtures/DummyXorgServer.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {
namespace {

const TColor kBlue = RGB(20, 40, 200), kGreen = RGB(20, 180, 40), kBlack = 0;

class TwoMonitorShowTest : public ShowOnScreenFixture {
 protected:
  std::string StartServer() override { return DummyXorgServer::TryStart({{640, 480}, {512, 384}}, server_); }

  // Two pictures of 2:1 in turn, a second each: red on the left and blue on the right, then green.
  std::string BuildTwoPictureSaver(const std::string& sameMonitor) {
    Bitmap halves(200, 100, kRed);
    FillRect(halves, {100, 0, 200, 100}, kBlue);
    return BuildSaver({"--set", "ImageSameMonitor=" + sameMonitor, "--set", "ImageInterval=1", "--set",
                       "ImageSequence=0"},
                      {halves, Bitmap(200, 100, kGreen)});
  }

  struct Probe {
    int X, Y;
    TColor Halves;  // the colour there while the first picture shows; the green one turns it green
  };
  // Polls until every probe shows its colour of the picture at the same time.
  bool WaitForPicture(const std::vector<Probe>& probes, bool green) {
    for (int i = 0; i < 200; ++i) {
      bool all = true;
      for (const Probe& p : probes) all = all && ScreenPixel(p.X, p.Y) == (green && p.Halves ? kGreen : p.Halves);
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Runs the show with "ImageSameMonitor" set to `sameMonitor` until both pictures have been on
  // screen at every probe (the screenshot taken of the first), then ends it with `end`: exit 0, and
  // nothing left behind.
  void RunUntil(const std::string& sameMonitor, const std::vector<Probe>& probes, const std::string& end,
                const std::string& screenshot) {
    const int pid = Start(BuildTwoPictureSaver(sameMonitor), {"/s"});
    ASSERT_TRUE(WaitForPicture(probes, false)) << "the picture never came on both monitors; " << Seen(probes)
                                               << "; " << Stop(pid);
    SaveScreenshot(screenshot);
    // The show and its cover windows stay off taskbars.
    const auto [shown, offTaskbar] = ShownWindowsOffTheTaskbar();
    EXPECT_GE(shown, 1);
    EXPECT_EQ(offTaskbar, shown);
    // The picture changes on both monitors: a cover window's copy is live.
    EXPECT_TRUE(WaitForPicture(probes, true)) << Seen(probes);
    SendInput(end);
    ChildResult result = WaitEnd(pid);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
  }
  std::string Seen(const std::vector<Probe>& probes) {
    std::string seen = "screen at the probes (0xBBGGRR):";
    char colour[16];
    for (const Probe& p : probes) {
      std::snprintf(colour, sizeof colour, " %06X", unsigned(ScreenPixel(p.X, p.Y)));
      seen += colour;
    }
    return seen;
  }
};

TEST_F(TwoMonitorShowTest, CoverWindowMirrorsTheShowOnTheOtherMonitorAndAKeyOrAClickThereEndsIt) {
  // The left monitor (640x480) shows the picture at 640x320 from y 80; the right one (512x384 from
  // x 640) the same, scaled, at 512x256 from y 64.
  const std::vector<Probe> probes = {{160, 240, kRed},  {480, 240, kBlue}, {639, 240, kBlue}, {320, 40, kBlack},
                                     {641, 192, kRed},  {768, 192, kRed},  {1024, 192, kBlue}, {896, 30, kBlack}};
  for (const char* end : {"key a", "mousemove 900 300 click 1"}) {
    SCOPED_TRACE(end);
    RunUntil("1", probes, end, "mirror.png");
  }
}

TEST_F(TwoMonitorShowTest, SpanWindowShowsOnePictureAcrossBothMonitorsAndAKeyEndsIt) {
  // One window of 1152x480 (both widths, the primary monitor's height): the picture at 960x480 from
  // x 96, its red half on the left monitor, most of its blue half on the right one.
  const std::vector<Probe> probes = {{48, 240, kBlack}, {336, 240, kRed},   {639, 240, kBlue},
                                     {641, 192, kBlue}, {816, 192, kBlue}, {1104, 192, kBlack}};
  RunUntil("0", probes, "key Escape", "span.png");
}

// A cloned output, as X11 lists it: a second monitor of 640x360 at the top-left corner of the
// 1280x720 one. It shows part of the show itself: no cover window over it with a shrunken copy
// (which would put red at (320, 30) and blue at (600, 180)), and a span as wide as the screen.
class ClonedMonitorShowTest : public TwoMonitorShowTest {
 protected:
  std::string StartServer() override {
    return DummyXorgServer::TryStart({{1280, 720}, {640, 360, 0, 0}}, server_);
  }
};

TEST_F(ClonedMonitorShowTest, TheCloneShowsTheShowItselfMirroredOrSpanned) {
  // The picture at 1280x640 from y 40, red left of x 640 and blue right of it.
  const std::vector<Probe> probes = {{320, 30, kBlack}, {600, 180, kRed}, {100, 400, kRed},
                                     {1000, 400, kBlue}, {640, 700, kBlack}};
  for (const char* sameMonitor : {"1", "0"}) {
    SCOPED_TRACE(sameMonitor);
    RunUntil(sameMonitor, probes, "key a", std::string("clone-") + sameMonitor + ".png");
  }
}

}  // namespace
}  // namespace tarnix

/*
 * Checks top-level windows of the SDL display on a one-screen X server: opening, bounds, painting,
 * full-screen size, taskbar state and requests from outside. Tests act on the window through the
 * toolkit and look at the outcome through the fixture's second connection, reading screen pixels
 * and window properties. Changes that need an answer from the server are awaited with PumpUntil,
 * while plain paints need only a Flush before the pixels are read.
 */
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/sdl/SdlFixture.h"

namespace tarnix {
namespace {

// Colours are 0x00BBGGRR, so red sits in the lowest byte.
constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

using SdlWindowTest = SdlFixture;

// A plain TEST without the fixture, since it needs no server, only a DISPLAY that leads to none.
TEST(SdlDisplayOpenTest, NoDisplayRaisesAClearError) {
  const char* previous = std::getenv("DISPLAY");
  // The value is copied because the pointer from getenv may not survive the setenv that follows.
  const std::string kept = previous ? previous : "";
  setenv("DISPLAY", ":59999", 1);
  EventLoop loop;
  try {
    OpenSdlDisplay(loop);
    ADD_FAILURE() << "opened a display that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("display"), std::string::npos) << e.what();
  }
  if (previous)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

TEST_F(SdlWindowTest, MonitorsListTheScreen) {
  EXPECT_EQ(display->Monitors(), (std::vector<Rect>{{0, 0, kScreenWidth, kScreenHeight}}));
}

TEST_F(SdlWindowTest, BorderlessWindowShowsItsPaintAtItsBounds) {
  const Rect bounds{100, 50, 300, 200};
  auto w = display->CreateTopWindow({bounds, true, "test"});
  EXPECT_FALSE(w->Showing());
  EXPECT_NE(w->NativeId(), 0u);
  w->Show();
  EXPECT_TRUE(w->Showing());
  EXPECT_EQ(w->Bounds(), bounds);
  EXPECT_EQ(w->ClientWidth(), 200);
  PaintAll(*w, kRed);
  x->Flush();
  EXPECT_EQ(x->Pixel(100, 50), kRed);
  EXPECT_EQ(x->Pixel(299, 199), kRed);
  // Right and bottom are exclusive: the window covers columns 100 to 299 and rows 50 to 199, so 99
  // and 300 lie just outside.
  EXPECT_NE(x->Pixel(99, 50), kRed);
  EXPECT_NE(x->Pixel(300, 199), kRed);

  // A paint of a small area uploads that area only: the rest still shows the earlier frame.
  FillRect(w->Surface(), w->ClientRect(), kBlue);
  // The area is in client coordinates. With the window at 100,50 it covers screen columns 110 to
  // 119 and rows 60 to 79, so 120 and 80 must still be red although the surface is blue there.
  w->Invalidate({10, 10, 20, 30});
  w->Update();
  x->Flush();
  EXPECT_EQ(x->Pixel(110, 60), kBlue);
  EXPECT_EQ(x->Pixel(119, 79), kBlue);
  EXPECT_EQ(x->Pixel(120, 60), kRed);
  EXPECT_EQ(x->Pixel(110, 80), kRed);

  w->Hide();
  EXPECT_FALSE(w->Showing());
}

TEST_F(SdlWindowTest, WindowsOfAMonitorsSizeAndOfTheSpanCoverTheScreen) {
  for (const Rect& bounds : display->Monitors()) {
    auto w = display->CreateTopWindow({bounds, true, ""});
    w->SetTopMost(true);
    EXPECT_TRUE(w->TopMost());
    w->Show();
    PaintAll(*w, kGreen);
    // The window may settle at its full-screen bounds only after the server has answered, so the
    // pixels are read after this wait.
    ASSERT_TRUE(PumpUntil([&] { return w->Bounds() == bounds; })) << w->Bounds().Right;
    x->Flush();
    EXPECT_EQ(x->Pixel(bounds.Left, bounds.Top), kGreen);
    EXPECT_EQ(x->Pixel(bounds.Right - 1, bounds.Bottom - 1), kGreen);
    // Moved to other bounds, it leaves the full-screen state and follows.
    const Rect smaller{20, 30, 220, 130};
    w->SetBounds(smaller);
    ASSERT_TRUE(PumpUntil([&] { return w->Bounds() == smaller; }));
    EXPECT_EQ(w->ClientWidth(), 200);
  }
}

TEST_F(SdlWindowTest, AWindowOffTheTaskbarSaysSoFromBeforeItsFirstMap) {
  auto has = [&](TopWindow& w) {
    const std::vector<std::string> states = x->WindowStates(w.NativeId());
    return std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") != states.end();
  };
  auto off = display->CreateTopWindow({{0, 0, 100, 100}, true, "", true});
  auto plain = display->CreateTopWindow({{0, 0, 100, 100}, true, ""});
  // Read before Show, because a taskbar could already list a window that gained the state only
  // after it was mapped.
  EXPECT_TRUE(has(*off));
  EXPECT_FALSE(has(*plain));
  // Neither showing it nor moving it in and out of the topmost band drops the state.
  off->SetTopMost(true);
  off->Show();
  off->SetTopMost(false);
  off->SetTopMost(true);
  x->Flush();
  EXPECT_TRUE(has(*off));
}

TEST_F(SdlWindowTest, CloseRequestsAndExposuresReachTheWindow) {
  auto w = display->CreateTopWindow({{0, 0, 100, 100}, true, ""});
  int closeRequests = 0, paints = 0;
  w->OnCloseRequest = [&] { ++closeRequests; };
  w->SetOnPaint([&](Bitmap&, const Rect&) { ++paints; });
  w->Show();
  ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
  // Taken after the first paint, so that the wait below needs a further one.
  const int before = paints;
  x->ExposeWindow(w->NativeId());
  EXPECT_TRUE(PumpUntil([&] { return paints > before; }));
  x->SendCloseRequest(w->NativeId());
  EXPECT_TRUE(PumpUntil([&] { return closeRequests == 1; }));
  EXPECT_TRUE(w->Showing()) << "a close request closes nothing by itself";
}

}  // namespace
}  // namespace tarnix

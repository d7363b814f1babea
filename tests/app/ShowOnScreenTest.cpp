// The saver on a real X server: a saver file made by the builder shows its pictures full-screen,
// ends on a key, and draws its preview inside a foreign window; each run, also one ended by a
// signal, leaves no file behind.
#include "tests/app/ShowOnScreenFixture.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {
namespace {
using ShowOnScreenTest = ShowOnScreenFixture;

TEST_F(ShowOnScreenTest, FullScreenShowEndsOnAKeyAndLeavesNothing) {
  const std::string saver = BuildSaver();
  const int pid = Start(saver, {"/s"});
  ASSERT_TRUE(WaitForColour(DefaultRootWindow(x_), 320, 240, kRed)) << "the picture never came on screen; " << Stop(pid);
  EXPECT_EQ(ScreenPixel(320, 5), TColor(0));  // the background above the fitted picture
  SaveScreenshot("show.png");
  SendInput("key a");
  ChildResult result = WaitEnd(pid);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

// Keys that step, pressed on the keyboard: Right and Left change the picture, Space shows the pause
// symbol in the top right corner for a second, Escape ends the show; none of them ends it before.
TEST_F(ShowOnScreenTest, KeysStepThroughTheShowAndEscapeEndsIt) {
  const TColor green = RGB(30, 200, 30), blue = RGB(20, 40, 200), mark = TColor(0xF0F0F0);
  const std::string saver = BuildSaver({"--set", "KeyControl=1", "--set", "ImageSequence=0"},
                                       {Bitmap(200, 100, kRed), Bitmap(200, 100, green), Bitmap(200, 100, blue)});
  const int pid = Start(saver, {"/s"});
  const Window root = DefaultRootWindow(x_);
  ASSERT_TRUE(WaitForColour(root, 320, 240, kRed)) << "the picture never came on screen; " << Stop(pid);
  SendInput("key Right");
  ASSERT_TRUE(WaitForColour(root, 320, 240, green)) << "Right did not show the next picture; " << Stop(pid);
  SendInput("key Right");
  ASSERT_TRUE(WaitForColour(root, 320, 240, blue)) << Stop(pid);
  SendInput("key Left");
  ASSERT_TRUE(WaitForColour(root, 320, 240, green)) << "Left did not show the previous picture; " << Stop(pid);
  // The symbol is a twelfth of the 480 lines high, half its side from the top right corner; its
  // left bar crosses (592, 40), above the picture.
  SendInput("key space");
  ASSERT_TRUE(WaitForColour(root, 592, 40, mark)) << "no pause symbol; " << Stop(pid);
  SaveScreenshot("paused.png");
  EXPECT_TRUE(WaitForColour(root, 592, 40, TColor(0))) << "the pause symbol stayed";
  EXPECT_EQ(ScreenPixel(320, 240), green);
  SendInput("key Escape");
  ChildResult result = WaitEnd(pid);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(ShowOnScreenTest, OnlyTheScreenSaverShowGivesTheFocusBackToTheEarlierWindow) {
  // No window manager runs: the saver reads the active window from the root and, to give the
  // focus back, sets it itself.
  for (const auto& [name, givesBack] : {std::pair{"picture.scr", true}, {"picture.exe", false}}) {
    SCOPED_TRACE(name);
    const std::string saver = BuildSaver({}, {Bitmap(200, 100, kRed)}, name);
    const Window earlier = Host();
    const Atom active = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    XChangeProperty(x_, DefaultRootWindow(x_), active, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&earlier), 1);
    XSetInputFocus(x_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x_, False);
    const int pid = Start(saver, {"/s"});
    ASSERT_TRUE(WaitForColour(DefaultRootWindow(x_), 320, 240, kRed)) << Stop(pid);
    SendInput("key a");
    EXPECT_EQ(WaitEnd(pid).exitCode, 0);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    EXPECT_EQ(focus == earlier, givesBack) << focus;
    XDestroyWindow(x_, earlier);
    XSync(x_, False);
  }
}

TEST_F(ShowOnScreenTest, PreviewDrawsInsideAForeignWindowThatTakesButtonPresses) {
  // The live preview goes on moving: the picture comes back every second.
  const std::string saver = BuildSaver({"--set", "ImageInterval=1"});
  const Window host = Host();
  const int pid = Start(saver, {"/p", std::to_string(host)});
  ASSERT_TRUE(WaitForColour(host, 76, 56, kRed)) << "the preview never showed the picture; " << Stop(pid);
  SaveScreenshot("preview.png");
  XDestroyWindow(x_, host);  // the host goes away: the preview ends
  XSync(x_, False);
  ChildResult result = WaitEnd(pid);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(ShowOnScreenTest, StaticPreviewShowsItsPictureAndElseTheLiveShow) {
  const TColor blue = RGB(20, 40, 200);
  const std::string still = (root_ / "tmp" / "still.png").string();
  SavePng(Bitmap(30, 20, blue), still);
  for (const auto& [image, colour] : {std::pair{std::string("still.png"), blue}, {std::string("gone.png"), kRed}}) {
    const std::string saver =
        BuildSaver({"--file", still, "--set", "Build_UseStaticPreview=1", "--set", "Build_StaticImage=" + image});
    const Window host = Host();
    const int pid = Start(saver, {"/p", std::to_string(host)});
    EXPECT_TRUE(WaitForColour(host, 80, 60, colour)) << image << "; " << Stop(pid);
    if (image == "still.png") {
      // The still picture covers the preview area to its corners.
      EXPECT_EQ(PixelOf(host, 0, 0), blue);
      EXPECT_EQ(PixelOf(host, 151, 111), blue);
    }
    XDestroyWindow(x_, host);
    XSync(x_, False);
    WaitEnd(pid);
  }
}

// A run in one of the saver's modes ended by a signal, and the exit code it leaves.
struct SignalInMode {
  const char* mode;  // "show", "preview", "settings", "chooser" (its colour chooser open) or "render"
  int signal;
  int exitCode;
};

class SignalInModeTest : public ShowOnScreenFixture, public ::testing::WithParamInterface<SignalInMode> {};

// Ended in the middle of its work (a transition on screen, frames being written, the dialog
// open), every mode empties the working folder and leaves no process behind.
TEST_P(SignalInModeTest, EndsMidWayAndLeavesNothing) {
  const std::string mode = GetParam().mode;
  const TColor blue = RGB(20, 40, 200);
  // Red and blue, one after the other every second, through a wipe of the default length.
  const std::string saver =
      BuildSaver({"--set", "useeffects=1,", "--set", "ImageInterval=1"}, {Bitmap(200, 100, kRed), Bitmap(200, 100, blue)});
  int pid = 0;
  if (mode == "show") {
    pid = Start(saver, {"/s"});
    ASSERT_TRUE(WaitForColour(DefaultRootWindow(x_), 320, 240, kRed)) << Stop(pid);
    // The wipe to blue has begun when one side of the picture turned blue and the other not yet.
    bool midway = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!midway && std::chrono::steady_clock::now() < deadline) {
      const TColor left = ScreenPixel(5, 240), right = ScreenPixel(634, 240);
      midway = (left == blue) != (right == blue);
    }
    EXPECT_TRUE(midway) << "no transition was seen on screen";
  } else if (mode == "preview") {
    const Window host = Host();
    pid = Start(saver, {"/p", std::to_string(host)});
    ASSERT_TRUE(WaitForColour(host, 76, 56, kRed)) << Stop(pid);
  } else if (mode == "settings" || mode == "chooser") {
    pid = Start(saver, {"/c"});
    // The dialog is up once a window of it is mapped on the screen.
    bool open = false;
    for (int i = 0; i < 200 && !open; ++i) {
      ::Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
      for (unsigned c = 0; c < count && !open; ++c) {
        XWindowAttributes a;
        open = XGetWindowAttributes(x_, children[c], &a) && a.map_state == IsViewable && a.width > 100;
      }
      if (children) XFree(children);
      if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(open) << "the settings dialog never opened; " << Stop(pid);
    if (mode == "chooser") {
      // The colour chooser, the last row of the background colour's list, runs a loop of its own.
      SendInput("search --sync --onlyvisible --name '^Image Saver Setting$' mousemove --window %1 419 148 click 1 "
                "sleep 0.5 key End sleep 0.2 key Return");
      SendInput("search --sync --onlyvisible --name '^Custom Color$'");
    }
  } else {
    const std::filesystem::path frames = root_ / "out" / "frames";
    pid = Start(saver, {"--render", frames.string(), "--size", "320x240", "--seconds", "600"});
    bool writing = false;
    for (int i = 0; i < 400 && !writing; ++i) {
      std::error_code error;
      writing = std::filesystem::exists(frames / "frame-000010.png", error);
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(writing) << "no frames were written; " << Stop(pid);
  }
  ASSERT_TRUE(Running(pid));
  kill(pid, GetParam().signal);
  const ChildResult result = WaitEnd(pid);
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Modes, SignalInModeTest,
                         ::testing::Values(SignalInMode{"show", SIGTERM, 0}, SignalInMode{"show", SIGINT, 130},
                                           SignalInMode{"preview", SIGHUP, 129},
                                           SignalInMode{"settings", SIGTERM, 0}, SignalInMode{"chooser", SIGTERM, 0},
                                           SignalInMode{"render", SIGTERM, 0}),
                         [](const ::testing::TestParamInfo<SignalInMode>& info) {
                           return std::string(info.param.mode) + "_" + std::to_string(info.param.signal);
                         });

}  // namespace
}  // namespace tarnix

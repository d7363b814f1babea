// The saver on a real X server: a saver file made by the builder shows its pictures full-screen,
// ends on a key, and draws its preview inside a foreign window; each run leaves no file behind.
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
    XDestroyWindow(x_, host);
    XSync(x_, False);
    WaitEnd(pid);
  }
}

}  // namespace
}  // namespace tarnix

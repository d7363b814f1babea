// The maker's window on a virtual X server of the test's own, driven by keys as a person drives it:
// what only the running window can show.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>


#include "tests/app/ChildProcess.h"
#include "tests/fixtures/XvfbServer.h"
#include "tests/sdl/XClient.h"
#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/base/FileBytes.h"
// Last: Xlib's macros would change the names above.
#include <X11/Xlib.h>

namespace tarnix {
namespace {

// The titles of the mapped top-level windows (GTK's toplevels are children of the root here, no
// window manager running).
std::vector<std::pair<::Window, std::string>> TopWindows(Display* d) {
  std::vector<std::pair<::Window, std::string>> found;
  ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    XFetchName(d, children[i], &name);
    found.emplace_back(children[i], name ? name : "");
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

class MakerWindowTest : public testing::MakerFixture {
 protected:
  // Waits, while the maker runs, until `done` holds for the windows on screen.
  template <typename Done>
  bool WaitFor(Display* d, int pid, Done done) {
    for (;;) {
      if (done(TopWindows(d))) return true;
      if (kill(pid, 0) != 0 || WaitChildEnded(pid)) return false;
      usleep(20000);
    }
  }

  static bool WaitChildEnded(int pid) {
    const std::optional<std::string> status = ReadFileBytes("/proc/" + std::to_string(pid) + "/status");
    return !status || status->find("State:\tZ") != std::string::npos;
  }

  void Press(XClient& x, std::initializer_list<const char*> keys) {
    for (const char* key : keys) ASSERT_TRUE(x.Key(key, true)) << key;
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) x.Key(*key, false);
  }
};

TEST_F(MakerWindowTest, SigtermEndsItAtOnceWhileTheCloseQuestionWaits) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server(1100, 800);
  Build({"-p", P("in/pics/a9.jpg"), P("out/s.scr")});
  const std::string saved = ReadFileBytes(P("out/s.scr")).value();

  const int pid = StartChild(TARNIX_MAKER, {P("out/s.scr")}, {{"GSETTINGS_BACKEND", "memory"}}, root_.string());
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  ::Window window = 0;
  const auto titled = [&](const char* title) {
    return [&, title](const std::vector<std::pair<::Window, std::string>>& windows) {
      for (const auto& [id, name] : windows)
        if (name == title) window = id;
      return window != 0;
    };
  };
  ASSERT_TRUE(WaitFor(d, pid, titled("s.scr - tarnix-maker"))) << WaitChild(pid, root_.string()).err;

  // A change by keys: the title typed on the second page marks the project unsaved.
  XClient x;
  x.MoveMouse(200, 200);  // without a window manager the keyboard follows the pointer
  Press(x, {"Alt_L", "2"});
  Press(x, {"Alt_L", "t"});
  Press(x, {"x"});
  window = 0;
  ASSERT_TRUE(WaitFor(d, pid, titled("*s.scr - tarnix-maker"))) << WaitChild(pid, root_.string()).err;

  // Closing asks about the change; the question waits on screen beside the window.
  x.SendCloseRequest(window);
  ASSERT_TRUE(WaitFor(d, pid, [](const auto& windows) { return windows.size() >= 2; }));

  kill(pid, SIGTERM);
  const ChildResult result = WaitChild(pid, root_.string(), 30);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFileBytes(P("out/s.scr")).value(), saved);
  XCloseDisplay(d);
}

}  // namespace
}  // namespace tarnix

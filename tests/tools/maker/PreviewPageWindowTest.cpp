// The Preview page inside the running maker: the runtime draws the unsaved saver into the page's
// own area while the page is shown, and ends when another page is shown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "tests/app/ChildProcess.h"
#include "tests/fixtures/XvfbServer.h"
#include "tests/sdl/XClient.h"
#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/base/FileBytes.h"
// Last: Xlib's macros would change the names above.
#include <X11/Xlib.h>

namespace tarnix {
namespace {

// The runtimes the maker started: its children whose command line holds `word`.
std::vector<int> ChildrenRunning(int parent, const std::string& word) {
  std::vector<int> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::optional<std::string> stat = ReadFileBytes(entry.path().string() + "/stat");
    const std::optional<std::string> command = ReadFileBytes(entry.path().string() + "/cmdline");
    if (!stat || !command) continue;
    // "pid (name) state ppid ...": the name may hold spaces, the part after its ")" may not.
    std::istringstream rest(stat->substr(stat->rfind(')') + 2));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != 'Z' && command->find(word) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

// The first window under `w` (itself included) of the given size that holds a window of its own.
::Window HostOfSize(Display* d, ::Window w, int width, int height) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  XWindowAttributes a;
  ::Window found = 0;
  if (count > 0 && XGetWindowAttributes(d, w, &a) && a.width == width && a.height == height && a.map_state == IsViewable)
    found = w;
  for (unsigned i = 0; i < count && !found; ++i) found = HostOfSize(d, children[i], width, height);
  if (children) XFree(children);
  return found;
}

template <typename Done>
bool WaitWhileRunning(int pid, Done done) {
  for (int i = 0; i < 1500; ++i) {  // 30 s at most
    if (done()) return true;
    if (kill(pid, 0) != 0) return false;
    usleep(20000);
  }
  return false;
}

class PreviewPageWindowTest : public testing::MakerFixture {};

TEST_F(PreviewPageWindowTest, TheRuntimeDrawsInThePageWhileItIsShown) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server(1100, 800);
  Jpeg("red.jpg", RGB(230, 20, 20), 640, 360);
  Build({"-p", P("red.jpg"), P("out/s.scr")});
  // A runtime folder of the test's own: the runtime runs once per user, and other tests run it.
  mkdir(P("run").c_str(), 0700);
  const int pid = StartChild(TARNIX_MAKER, {P("out/s.scr")}, {{"GSETTINGS_BACKEND", "memory"}, {"XDG_RUNTIME_DIR", P("run")}},
                             root_.string());
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XClient x;
  x.MoveMouse(990, 690);  // without a window manager the keyboard follows the pointer
  ASSERT_TRUE(WaitWhileRunning(pid, [&] { return HostOfSize(d, DefaultRootWindow(d), 1000, 700) != 0; }))
      << WaitChild(pid, root_.string(), 0).err;
  const auto press = [&](const char* key) {
    x.Key("Alt_L", true);
    x.Key(key, true);
    x.Key(key, false);
    x.Key("Alt_L", false);
    x.Flush();
  };

  press("5");
  ::Window area = 0;
  ASSERT_TRUE(WaitWhileRunning(pid, [&] { return (area = HostOfSize(d, DefaultRootWindow(d), 640, 360)) != 0; }))
      << WaitChild(pid, root_.string(), 0).err;
  const std::vector<int> previews = ChildrenRunning(pid, "/p");
  ASSERT_EQ(previews.size(), 1u);
  int left = 0, top = 0;
  ::Window child = 0;
  XTranslateCoordinates(d, area, DefaultRootWindow(d), 320, 180, &left, &top, &child);
  EXPECT_TRUE(WaitWhileRunning(pid, [&] {
    const TColor c = x.Pixel(left, top);
    return GetRValue(c) > 180 && GetGValue(c) < 70 && GetBValue(c) < 70;
  })) << "the picture never reached the page";

  // Another page: the runtime ends and is reaped.
  press("4");
  EXPECT_TRUE(WaitWhileRunning(pid, [&] { return ChildrenRunning(pid, "/p").empty() && kill(previews[0], 0) != 0; }));

  kill(pid, SIGTERM);
  const ChildResult result = WaitChild(pid, root_.string(), 30);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  XCloseDisplay(d);
}

}  // namespace
}  // namespace tarnix

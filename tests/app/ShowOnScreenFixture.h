#pragma once
// A saver made by the builder, run on an X server of the test's own: starting it, reading the
// screen back, sending it input and checking what it leaves behind.
#include <gtest/gtest.h>
// After the test framework, whose names the X headers' macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/app/WindowShot.h"
#include "tests/fixtures/XServerProcess.h"
#include "tests/fixtures/XvfbServer.h"
#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {

class ShowOnScreenFixture : public ::testing::Test {
 protected:
  static inline const TColor kRed = RGB(220, 30, 30);

  // Starts `server_`; answers why it cannot be started here, or empty once it runs.
  virtual std::string StartServer() {
    server_ = std::make_unique<XvfbServer>(640, 480);
    return {};
  }

  void SetUp() override {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/tarnix-screen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* folder : {"run", "config", "tmp", "out", "pictures"}) fs::create_directory(root_ / folder);
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    if (const std::string why = StartServer(); !why.empty()) GTEST_SKIP() << why;
    x_ = XOpenDisplay(server_->Name().c_str());
    ASSERT_NE(x_, nullptr);
  }
  void TearDown() override {
    if (x_) XCloseDisplay(x_);
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  // A saver of its pictures in this order (one red one unless given), shown at once without
  // effects, stretched to fit, the first one for good unless `more` sets an interval; made by the
  // builder.
  std::string BuildSaver(const std::vector<std::string>& more = {},
                         const std::vector<Bitmap>& pictures = {Bitmap(200, 100, kRed)},
                         const std::string& name = "picture.scr") {
    for (size_t i = 0; i < pictures.size(); ++i)
      SavePng(pictures[i], (root_ / "pictures" / ("picture-" + std::to_string(i) + ".png")).string());
    const std::string saver = (root_ / "out" / name).string();
    std::vector<std::string> arguments = {"--pictures", (root_ / "pictures").string(), "--set", "useeffects=",
                                          "--set", "ImageInterval=0", "--set", "ImageSize=2"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back(saver);
    ChildResult built = RunChild(TARNIX_BUILDER, arguments, {}, (root_ / "tmp").string());
    EXPECT_EQ(built.exitCode, 0) << built.err;
    return saver;
  }
  // `env` changes the environment further (an empty value removes a variable).
  int Start(const std::string& saver, const std::vector<std::string>& arguments,
            std::map<std::string, std::string> env = {}) {
    env.insert({{"XDG_RUNTIME_DIR", (root_ / "run").string()},
                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                {"TMPDIR", (root_ / "tmp").string()},
                {"DISPLAY", server_->Name()},
                {"WAYLAND_DISPLAY", ""}});
    return StartChild(saver, arguments, env, (root_ / "out").string());
  }
  // A foreign window that takes the button presses itself, as a settings program's preview area
  // and a screen-saver daemon's window do.
  Window Host(unsigned width = 152, unsigned height = 112) {
    const Window host = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 10, 10, width, height, 0, 0, 0xFFFFFF);
    XSelectInput(x_, host, ButtonPressMask | ExposureMask);
    XMapWindow(x_, host);
    XSync(x_, False);
    return host;
  }
  TColor PixelOf(Window window, int x, int y) {
    XImage* image = XGetImage(x_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
  }
  TColor ScreenPixel(int x, int y) { return PixelOf(DefaultRootWindow(x_), x, y); }
  // The mapped top-level windows: how many, and how many hold _NET_WM_STATE_SKIP_TASKBAR.
  std::pair<int, int> ShownWindowsOffTheTaskbar() {
    const Atom state = XInternAtom(x_, "_NET_WM_STATE", False);
    const Atom skip = XInternAtom(x_, "_NET_WM_STATE_SKIP_TASKBAR", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::pair<int, int> shown{0, 0};
    if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) return shown;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(x_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      ++shown.first;
      Atom type = 0;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(x_, children[i], state, 0, 64, False, XA_ATOM, &type, &format, &n, &after, &data) ==
              Success &&
          data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        if (std::find(atoms, atoms + n, skip) != atoms + n) ++shown.second;
        XFree(data);
      }
    }
    if (children) XFree(children);
    return shown;
  }
  // Polls the screen until the pixel shows `colour` (the saver runs in real time here).
  bool WaitForColour(Window window, int x, int y, TColor colour) {
    for (int i = 0; i < 200; ++i) {
      if (PixelOf(window, x, y) == colour) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Kept in the test's folder while it runs; a failing run can be looked at there.
  void SaveScreenshot(const std::string& name) {
    SavePng(CaptureWindow(server_->Name(), DefaultRootWindow(x_)), (root_ / "out" / name).string());
  }
  // Input as the devices send it, in xdotool's words, such as "key a" or "click 1"; a search that
  // waits for a window gives up after 20 seconds.
  void SendInput(const std::string& xdotool) {
    ASSERT_EQ(std::system(("DISPLAY=" + server_->Name() + " timeout 20 xdotool " + xdotool).c_str()), 0);
  }
  std::vector<std::string> FilesLeft() const {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const fs::path work = root_ / "run" / "Tarnix";
    for (const fs::path& folder : {work, work / "tmp"}) {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
  }
  // Ends a saver that did not do what was expected, and tells what it said.
  std::string Stop(int pid) {
    kill(pid, SIGTERM);
    // One that the signal does not end is killed, so that the failing test ends all the same.
    for (int i = 0; i < 100 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Running(pid)) kill(pid, SIGKILL);
    const ChildResult result = WaitChild(pid, (root_ / "out").string());
    return "exit " + std::to_string(result.exitCode) + ", standard error: " + result.err;
  }
  static bool Running(int pid) {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  ChildResult WaitEnd(int pid) {
    // Bounded: a saver that does not end is stopped and reported.
    for (int i = 0; i < 200; ++i) {
      siginfo_t info{};
      if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        return WaitChild(pid, (root_ / "out").string());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the saver did not end; " << Stop(pid);
    return {};
  }

  std::filesystem::path root_;
  std::unique_ptr<XServerProcess> server_;
  ::Display* x_ = nullptr;
};

}  // namespace tarnix

// A saver as a screen-saver daemon's display program on a virtual X server: inside a foreign
// window, -root with and without the daemon's window, and run by the real XScreenSaver daemon from
// the programs line the builder wrote. Each run ends on SIGTERM with nothing left behind.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "tests/app/ShowOnScreenFixture.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {
namespace {
namespace fs = std::filesystem;
using HackModeTest = ShowOnScreenFixture;

// A screen-saver daemon's display program: the show fills the window it is given (the picture has
// the window's proportions; its left half is red, its right half blue, so a picture drawn at another
// size and cut to the window shows the wrong halves), follows its size, and runs until SIGTERM ends
// it cleanly.
TEST_F(HackModeTest, FillsAForeignWindowFollowsItsSizeAndEndsOnSigterm) {
  const TColor blue = RGB(20, 40, 200);
  Bitmap halves(200, 100, kRed);
  FillRect(halves, {100, 0, 200, 100}, blue);
  // The picture comes back every second, drawn at the window's size of the moment.
  const std::string saver = BuildSaver({"--set", "ImageInterval=1"}, {halves});
  const Window host = Host(300, 150);
  const int pid = Start(saver, {"-window-id", std::to_string(host)});
  ASSERT_TRUE(WaitForColour(host, 2, 2, kRed)) << "the picture never came into the window; " << Stop(pid);
  EXPECT_EQ(PixelOf(host, 146, 75), kRed);
  EXPECT_EQ(PixelOf(host, 153, 75), blue);
  EXPECT_EQ(PixelOf(host, 297, 147), blue);
  XResizeWindow(x_, host, 400, 200);
  XSync(x_, False);
  EXPECT_TRUE(WaitForColour(host, 397, 197, blue)) << "the picture did not follow the window's size";
  EXPECT_EQ(PixelOf(host, 196, 100), kRed);
  EXPECT_EQ(PixelOf(host, 203, 100), blue);
  SaveScreenshot("hack.png");
  ASSERT_TRUE(Running(pid)) << "a display program runs until it is ended";
  kill(pid, SIGTERM);
  ChildResult result = WaitEnd(pid);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(HackModeTest, RootSwitchDrawsInTheWindowTheDaemonNamesOrOnTheRootWindow) {
  const std::string saver = BuildSaver();
  const Window host = Host(300, 150);
  char hex[32];
  snprintf(hex, sizeof hex, "0x%lx", host);
  struct Case {
    const char* option;
    std::string daemonWindow;  // empty: unset
    Window drawn;
    int x, y;
  };
  for (const Case& c : {Case{"--root", hex, host, 297, 147}, Case{"-root", "", DefaultRootWindow(x_), 320, 240}}) {
    const int pid = Start(saver, {c.option}, {{"XSCREENSAVER_WINDOW", c.daemonWindow}});
    EXPECT_TRUE(WaitForColour(c.drawn, c.x, c.y, kRed)) << c.option << " " << c.daemonWindow;
    kill(pid, SIGTERM);
    ChildResult result = WaitEnd(pid);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
  }
}

// XScreenSaver refuses to run display programs as root: a test run as root runs the daemon as this
// ordinary user, made when it is missing; any other user runs it as itself.
constexpr const char* kDaemonUser = "tarnix-saver";

std::optional<std::pair<uid_t, gid_t>> DaemonAccount() {
  if (geteuid() != 0) return std::pair{geteuid(), getegid()};
  if (!getpwnam(kDaemonUser))
    std::system((std::string("useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin ") +
                 kDaemonUser + " >/dev/null 2>&1").c_str());
  const passwd* account = getpwnam(kDaemonUser);
  if (!account) return std::nullopt;
  return std::pair{account->pw_uid, account->pw_gid};
}

// The processes still alive (zombies aside) whose first argument is `program`, or, with `program`
// empty, that run as `uid` on `display` (other runs on the machine use other displays).
std::vector<int> LiveProcesses(const std::string& program, uid_t uid, const std::string& display = "") {
  std::vector<int> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string status = ReadFileBytes(entry.path() / "status").value_or("");
    if (status.empty() || status.find("State:\tZ") != std::string::npos) continue;
    bool matches = false;
    if (!program.empty()) {
      const std::string command = ReadFileBytes(entry.path() / "cmdline").value_or("");
      matches = command.substr(0, command.find('\0')) == program;
    } else if (struct stat owner {}; stat(entry.path().c_str(), &owner) == 0 && owner.st_uid == uid) {
      const std::string environment = '\0' + ReadFileBytes(entry.path() / "environ").value_or("");
      matches = environment.find('\0' + ("DISPLAY=" + display) + '\0') != std::string::npos;
    }
    if (matches) found.push_back(std::stoi(name));
  }
  return found;
}

// End to end with the real daemon: its ~/.xscreensaver names only the saver, by the line the
// builder wrote for it; activating shows the picture, deactivating ends the saver, nothing stays.
TEST_F(HackModeTest, XScreenSaverRunsTheSaverByItsProgramsLineAndEndsIt) {
  if (access("/usr/bin/xscreensaver", X_OK) != 0)
    GTEST_SKIP() << "XScreenSaver is not installed (scripts/setup.sh installs it)";
  const std::optional<std::pair<uid_t, gid_t>> account = DaemonAccount();
  if (!account) GTEST_SKIP() << "running as root, and the user " << kDaemonUser << " for the daemon cannot be made";
  const auto [uid, gid] = *account;

  // A folder name the entry must quote for the shell.
  fs::create_directories(root_ / "out" / "saver's folder");
  const std::string saver = BuildSaver({"--hack-entry", "--title", "Red \"test\"", "--set", "ImageInterval=1"},
                                       {Bitmap(200, 100, kRed)}, "saver's folder/red.scr");
  const fs::path home = root_ / "home";
  fs::create_directory(home);
  WriteFileAtomically((home / ".xscreensaver").string(),
                      "mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\n" +
                          ReadFileBytes((root_ / "out" / "saver's folder" / "red.xscreensaver").string()).value_or(""));
  // The daemon's user owns the saver, its home and the working folder.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_))
    ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
  ASSERT_EQ(chown(root_.c_str(), uid, gid), 0);

  const std::map<std::string, std::string> env = {{"HOME", home.string()}, {"XSCREENSAVER_WINDOW", ""}};
  std::vector<std::string> daemonCommand = {"/usr/bin/xscreensaver", "-no-splash", "-verbose"};
  if (uid != geteuid())
    daemonCommand.insert(daemonCommand.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                                                 "--regid=" + std::to_string(gid), "--clear-groups"});
  const int daemon =
      Start(daemonCommand.front(), std::vector<std::string>(daemonCommand.begin() + 1, daemonCommand.end()), env);
  auto command = [&](const char* what) {
    return RunChild("/usr/bin/xscreensaver-command", {what}, {{"DISPLAY", server_->Name()}}, (root_ / "tmp").string());
  };
  // The daemon answers commands once it has set itself up.
  bool active = false;
  for (int i = 0; i < 100 && !active; ++i) {
    active = command("-activate").exitCode == 0;
    if (!active) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(active) << "the daemon took no command";
  EXPECT_TRUE(WaitForColour(DefaultRootWindow(x_), 320, 240, kRed)) << "the saver's picture never came on screen";
  SaveScreenshot("daemon.png");
  EXPECT_EQ(LiveProcesses(saver, 0).size(), 1u) << "the daemon runs the saver once";

  EXPECT_EQ(command("-deactivate").exitCode, 0);
  for (int i = 0; i < 100 && !LiveProcesses(saver, 0).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(LiveProcesses(saver, 0), std::vector<int>{}) << "deactivating did not end the saver";
  // The saver writes to the daemon's standard error.
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{})
      << ReadFileBytes((root_ / "out" / "child.err").string()).value_or("");

  if (uid != geteuid()) {
    EXPECT_NE(LiveProcesses("", uid, server_->Name()), std::vector<int>{}) << "the daemon is not found by its display";
  }
  command("-exit");
  const ChildResult result = WaitEnd(daemon);
  EXPECT_EQ(result.err.find("crashed"), std::string::npos) << result.err;
  if (uid != geteuid()) {
    EXPECT_EQ(LiveProcesses("", uid, server_->Name()), std::vector<int>{}) << "processes of the daemon's user";
  }
}

}  // namespace
}  // namespace tarnix

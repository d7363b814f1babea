// The runtime's command lines for the maker's previews, and the child process that runs them.
#include "tools/maker/ShowChild.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "tools/maker/MakerProject.h"
#include "tools/maker/ShowCommands.h"

namespace tarnix {
namespace {

using Words = std::vector<std::string>;

// Reads the SigIgn mask, a hexadecimal number in which signal n is bit n-1: SIGTERM is 15, so bit
// 14, or 0x4000. False as well when the process has no status file.
bool IgnoresTerm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

TEST(ShowCommands, NameTheSaverAsTheProgramAndTheRuntimesOwnOptions) {
  EXPECT_EQ(PreviewCommand("/p/s.scr", 4242), (Words{"/p/s.scr", "/p", "4242"}));
  EXPECT_EQ(WindowShowCommand("/p/s.scr", 77), (Words{"/p/s.scr", "-window-id", "77"}));
  // The path stays one word despite its space, and the ending is accepted in capitals.
  EXPECT_EQ(RenderCommand("/p/s.scr", {"/v/a b.MP4", 640, 360, 5}),
            (Words{"/p/s.scr", "--render", "/v/a b.MP4", "--size", "640x360", "--seconds", "5"}));
}

// Slashes, backslashes and control characters each become "_", so "../../etc/x" turns into the
// plain file name ".._.._etc_x.mp4". Titles that leave no usable name, such as "..", "/" or an
// empty one, fall back to "show.mp4".
TEST(ShowCommands, SuggestAVideoNameThatIsOneFileNamedAfterTheSaver) {
  for (const auto& [title, name] : {std::pair{"Holiday 2024", "Holiday 2024.mp4"},
                                    {"Rome/Paris", "Rome_Paris.mp4"},
                                    {"../../etc/x", ".._.._etc_x.mp4"},
                                    {"a\\b\tc\nd", "a_b_c_d.mp4"},
                                    {"Été", "Été.mp4"},
                                    {"", "show.mp4"},
                                    {"..", "show.mp4"},
                                    {"/", "show.mp4"}})
    EXPECT_EQ(SuggestedVideoName(title), name) << title;
}

// Each row breaks one rule: 8 is below the smallest side of 16, 20000 is above the largest of
// 16384, and 0 seconds is below 1. The empty path has a message of its own rather than the one
// about endings.
TEST(ShowCommands, RefuseARenderThePersonGotWrong) {
  struct Case {
    RenderRequest request;
    const char* says;
  };
  for (const Case& c : {Case{{"", 640, 360, 5}, "choose a file"},
                        Case{{"/v/show", 640, 360, 5}, "must end in .mp4"},  // a folder of frames to the runtime
                        Case{{"/v/show.avi", 640, 360, 5}, "must end in .mp4"},
                        Case{{"/v/show.gif", 8, 360, 5}, "16 to 16384"},
                        Case{{"/v/show.webm", 640, 20000, 5}, "16 to 16384"},
                        Case{{"/v/show.mkv", 640, 360, 0}, "1 to 86400"}}) {
    try {
      RenderCommand("/p/s.scr", c.request);
      ADD_FAILURE() << c.request.output << " was taken";
    } catch (const TMakerError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

// Both output streams are collected, and both a carriage return and a newline end a line, so
// "two\rthree\r" gives two lines. Describe joins the exit status with the last line only.
TEST(ShowChild, KeepsTheLastLinesAndSaysHowTheChildEnded) {
  ShowChild child;
  ::testing::internal::CaptureStderr();
  // A progress line redrawn with carriage returns counts each drawing as a line.
  child.Start({"/bin/sh", "-c", "echo one; printf 'two\\rthree\\r' >&2; echo four >&2; exit 3"});
  const std::optional<ChildEnd> end = child.Wait();
  const std::string passedOn = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exitCode, 3);
  EXPECT_TRUE(end->Failed());
  EXPECT_EQ(end->lastLines, (Words{"one", "two", "three", "four"}));
  EXPECT_EQ(end->Describe(), "exit status 3: four");
  // The lines are passed on with newlines in place of the carriage returns.
  EXPECT_EQ(passedOn, "one\ntwo\nthree\nfour\n");
  EXPECT_FALSE(child.Running());
  // Wait has already handed over the end, so Poll has nothing more to report.
  EXPECT_FALSE(child.Poll());
}

// A child blocks on writing once its pipe is full, so a Wait that did not read would hang here for
// ever.
TEST(ShowChild, ReadsOnWhileWaitingSoThatATalkativeChildNeverBlocks) {
  ShowChild child;
  ::testing::internal::CaptureStderr();
  // Far more than a pipe holds.
  child.Start({"/bin/sh", "-c", "i=0; while [ $i -lt 20000 ]; do echo line $i; i=$((i+1)); done; echo done >&2"});
  const std::optional<ChildEnd> end = child.Wait();
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->Failed());
  EXPECT_EQ(end->lastLines.back(), "done");
  EXPECT_EQ(end->lastLines.size(), 6u);
}

TEST(ShowChild, SaysWhichSignalEndedIt) {
  ShowChild child;
  // $$ is the shell's own pid, so the direct child dies by the signal instead of exiting with a
  // status.
  child.Start({"/bin/sh", "-c", "kill -SEGV $$"});
  const std::optional<ChildEnd> end = child.Wait();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->signal, SIGSEGV);
  EXPECT_NE(end->Describe().find("ended by signal 11"), std::string::npos) << end->Describe();
}

// The failure comes out of Start itself as an error naming the program, not later as the exit
// status of a child.
TEST(ShowChild, RefusesAProgramThatCannotBeStarted) {
  ShowChild child;
  try {
    child.Start({"/nonexistent/tarnix", "/p", "1"});
    ADD_FAILURE() << "started";
  } catch (const TMakerError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot start /nonexistent/tarnix"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(child.Running());
}

// The first script ends on SIGTERM. The second ignores it, and an ignored signal stays ignored
// across exec, so its sleep has to be killed.
TEST(ShowChild, StopEndsAndReapsTheChildAndKillsOneThatWillNotEnd) {
  for (const char* script : {"exec sleep 60", "trap '' TERM; exec sleep 60"}) {
    ShowChild child(std::chrono::milliseconds(200));
    ::testing::internal::CaptureStderr();
    child.Start({"/bin/sh", "-c", script});
    // Noted before Stop, because the checks below need the pid once the child is gone.
    const pid_t pid = child.Pid();
    const bool ignores = std::string(script).starts_with("trap");
    // The shell must have set its trap before it is asked to end.
    while (ignores && !IgnoresTerm(pid)) std::this_thread::yield();
    child.Stop();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(child.Running());
    EXPECT_FALSE(child.Poll());
    // Reaped: no such process any more, not even a zombie.
    EXPECT_EQ(kill(pid, 0), -1) << script;
    // ESRCH means there is no such process; a zombie would still have let kill succeed.
    EXPECT_EQ(errno, ESRCH) << script;
    // The complaint must appear for the script that ignores SIGTERM and must not appear for the
    // other.
    EXPECT_EQ(said.find("did not end when asked") != std::string::npos, ignores) << said;
  }
}

// The second Start returns only after the first child is stopped and reaped, and Wait then reports
// the end of the second, a plain exit with 0.
TEST(ShowChild, StartingAnotherStopsTheOneRunning) {
  ShowChild child;
  child.Start({"/bin/sh", "-c", "exec sleep 60"});
  const pid_t first = child.Pid();
  child.Start({"/bin/sh", "-c", "exit 0"});
  EXPECT_EQ(kill(first, 0), -1);
  const std::optional<ChildEnd> end = child.Wait();
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->Failed());
}

}  // namespace
}  // namespace tarnix

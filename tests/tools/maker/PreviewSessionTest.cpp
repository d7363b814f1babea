// The Preview page's runtimes: the saver written from the project as it is, then the runtime run
// from it, one at a time, with what went wrong said in words.
#include "tools/maker/PreviewSession.h"

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/base/FileBytes.h"
#include "tools/maker/MakerProject.h"

namespace tarnix::testing {
namespace {

// A runtime that notes its arguments and answers as the real one would, or runs until stopped.
class PreviewSessions : public MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    // The arguments go to args.new and are then renamed to args, so a test polling Args() sees
    // either no file or the whole list, never half of it.
    Put("runtime.sh", "#!/bin/sh\n"
                      "printf '%s\\n' \"$@\" > " + P("args.new") + " && mv " + P("args.new") + " " + P("args") + "\n"
                      "case \"$1\" in\n"
                      "  /p) echo \"tarnix: cannot draw into window $2\" >&2; exit 1;;\n"
                      "  --render) echo \"tarnix: rendered 5 of 5 frames into $2 in 0:01\" >&2; exit 0;;\n"
                      "  -window-id) [ \"$2\" = 7 ] && { echo 'tarnix: another copy is running' >&2; exit 0; }; exec sleep 60;;\n"
                      "  *) exec sleep 60;;\n"
                      "esac\n"
                      "#" + std::string(180000, 'R') + "\n");
    // Without the execute bit the script could not be run as a program.
    chmod(P("runtime.sh").c_str(), 0755);
    project.SetRuntimePath(P("runtime.sh"));
    project.AddPictureFile(P("in/pics/a9.jpg"));
    project.SetText(MakerText::Title, "First");
  }

  std::string Args() { return ReadFileBytes(P("args")).value_or("<none>"); }
  // Tells a replaced file from an untouched one, since a new file put in the old one's place has
  // another inode. If stat fails, the zeroed struct makes this 0.
  ino_t Inode(const std::string& path) {
    struct stat s {};
    stat(path.c_str(), &s);
    return s.st_ino;
  }

  // Outlives the session local to each test. The sessions see later changes to it: one test
  // changes the title between two starts and expects the new title in the saver.
  MakerProject project;
};

// Follows a preview from start to failure: the script exits with 1, and its last line on stderr
// becomes the reason in the status text.
TEST_F(PreviewSessions, RunTheUnsavedProjectAndSayWhyTheRuntimeFailed) {
  PreviewSession session(project);
  ::testing::internal::CaptureStderr();
  // The window number comes back as the script's second argument; the empty braces are the render
  // request, which a preview does not use.
  session.Start({ShowKind::Preview, 4242, {}});
  // Busy from the moment Start returns, before anyone has called Tick or WaitForEnd.
  EXPECT_TRUE(session.Busy());
  const SessionStatus status = session.WaitForEnd();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.phase, SessionStatus::Failed);
  EXPECT_EQ(status.text, "the preview stopped (exit status 1: tarnix: cannot draw into window 4242)");
  // The same words go to the maker's stderr behind its own prefix, so the failure can also be read
  // in a terminal.
  EXPECT_NE(said.find("tarnix-maker: " + status.text), std::string::npos) << said;
  EXPECT_EQ(Args(), "/p\n4242\n");
  EXPECT_FALSE(session.Busy());
  EXPECT_TRUE(project.Dirty());  // the person's project is not saved by a preview

  // The saver is the project as it is, in a folder of the maker's alone.
  const std::string saver = session.SaverPath();
  // The title set in SetUp reaches the settings as ScrName, although the project was never saved.
  EXPECT_NE(Contents(saver).settings.find("ScrName=First"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(std::filesystem::path(saver).parent_path()).permissions(),
            std::filesystem::perms::owner_all);
}

// Window 7 makes the script exit with 0, which would pass for success in a render. A show is
// expected to run until it is stopped, so ending by itself counts as Failed; the text then gives
// the runtime's line with no exit status.
TEST_F(PreviewSessions, AShowThatEndsByItselfFailedWhateverItsExitStatus) {
  PreviewSession session(project);
  ::testing::internal::CaptureStderr();
  session.Start({ShowKind::WindowShow, 7, {}});
  const SessionStatus status = session.WaitForEnd();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.phase, SessionStatus::Failed);
  EXPECT_EQ(status.text, "the show stopped: tarnix: another copy is running");
}

// The first two starts differ only in their window number, so the saver file is kept; the new
// title before the third start makes the session write another.
TEST_F(PreviewSessions, WriteTheSaverAgainOnlyWhenTheProjectChanged) {
  PreviewSession session(project);
  ::testing::internal::CaptureStderr();
  session.Start({ShowKind::Preview, 1, {}});
  session.WaitForEnd();
  const ino_t first = Inode(session.SaverPath());
  session.Start({ShowKind::Preview, 2, {}});
  session.WaitForEnd();
  // Same inode: the second preview ran from the file written for the first.
  EXPECT_EQ(Inode(session.SaverPath()), first);
  project.SetText(MakerText::Title, "Second");
  session.Start({ShowKind::Preview, 3, {}});
  session.WaitForEnd();
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(Inode(session.SaverPath()), first);
  EXPECT_NE(Contents(session.SaverPath()).settings.find("ScrName=Second"), std::string::npos);
  // The third runtime really ran, so the new file was not merely written.
  EXPECT_EQ(Args(), "/p\n3\n");
}

// For a render, exit status 0 is the good end. The runtime's last line becomes the status text,
// without its "tarnix: " prefix, with a capital letter and a full stop.
TEST_F(PreviewSessions, RenderAVideoAndSayWhatWasWritten) {
  PreviewSession session(project);
  ::testing::internal::CaptureStderr();
  session.Start({ShowKind::Render, 0, {P("out/show.webm"), 320, 180, 4}});
  const SessionStatus status = session.WaitForEnd();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.phase, SessionStatus::Ended);
  EXPECT_EQ(status.text, "Rendered 5 of 5 frames into " + P("out/show.webm") + " in 0:01.");
  // Width and height are joined into one argument, 320x180, and the 4 is passed as the seconds.
  EXPECT_EQ(Args(), "--render\n" + P("out/show.webm") + "\n--size\n320x180\n--seconds\n4\n");

  // A request the person got wrong is refused before anything stops or starts.
  EXPECT_THROW(session.Start({ShowKind::Render, 0, {P("out/show.avi"), 320, 180, 4}}), TMakerError);
  // The refused request leaves the status of the finished render in place.
  EXPECT_EQ(session.Current().phase, SessionStatus::Ended);
}

// Window 99 takes the script's sleeping branch, so the show stays up until Stop or another Start
// ends it.
TEST_F(PreviewSessions, StopEndsTheRuntimeAndANewRequestReplacesIt) {
  PreviewSession session(project);
  session.Start({ShowKind::WindowShow, 99, {}});
  while (session.Tick().phase == SessionStatus::Writing) std::this_thread::yield();
  ASSERT_EQ(session.Current().phase, SessionStatus::Running);
  EXPECT_EQ(session.Current().text, "The full show runs, with its captions, backdrop and music.");
  while (Args() == "<none>") std::this_thread::yield();  // the runtime notes its arguments as it starts
  EXPECT_EQ(Args(), "-window-id\n99\n");
  session.Stop();
  EXPECT_EQ(session.Current().phase, SessionStatus::Idle);
  EXPECT_FALSE(session.Busy());
  // A later Tick must not report the stopped show as Failed, though a show that ends by itself is.
  EXPECT_EQ(session.Tick().phase, SessionStatus::Idle);

  session.Start({ShowKind::WindowShow, 100, {}});
  while (session.Tick().phase == SessionStatus::Writing) std::this_thread::yield();
  ::testing::internal::CaptureStderr();
  // Capturing begins here because the /p branch fails and its message would otherwise land in the
  // test's output.
  session.Start({ShowKind::Preview, 101, {}});  // the show in hand ends first
  session.WaitForEnd();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Args(), "/p\n101\n");
}

// Two failures before any runtime runs: a project without pictures, then one whose runtime file
// does not exist.
TEST_F(PreviewSessions, SayWhenThereIsNothingToShow) {
  MakerProject empty;
  empty.SetRuntimePath(P("runtime.sh"));
  PreviewSession session(empty);
  ::testing::internal::CaptureStderr();
  session.Start({ShowKind::Preview, 1, {}});
  ::testing::internal::GetCapturedStderr();
  // Failed as soon as Start returns; this refusal needs neither Tick nor WaitForEnd.
  EXPECT_EQ(session.Current().phase, SessionStatus::Failed);
  EXPECT_EQ(session.Current().text,
            "the saver for the preview could not be written: there is no picture to show: add pictures first");
  EXPECT_EQ(Args(), "<none>");

  empty.SetRuntimePath(P("no-such-runtime"));
  // With a picture added, the first refusal no longer applies and the missing runtime is what
  // stops the writing.
  empty.AddPictureFile(P("in/pics/a9.jpg"));
  ::testing::internal::CaptureStderr();
  session.Start({ShowKind::Preview, 1, {}});
  const SessionStatus status = session.WaitForEnd();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status.phase, SessionStatus::Failed);
  EXPECT_NE(status.text.find("could not be written: missing runtime: " + P("no-such-runtime")), std::string::npos)
      << status.text;
}

}  // namespace
}  // namespace tarnix::testing

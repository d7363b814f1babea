// Runs the real runtime on saver files made by the package writer, each in a private set of
// folders, and checks what the start-up of each run mode leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "package/PackageWriter.h"
#include "tests/app/ChildProcess.h"
#include "tests/app/WindowShot.h"
#include "tests/fixtures/XvfbServer.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"
#include "toolkit/base/PreferenceStore.h"
#include "toolkit/base/ProcessGuard.h"
#include "toolkit/base/WorkingFolder.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {
namespace {
namespace fs = std::filesystem;

class StartUpRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnix-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* folder : {"run", "config", "tmp", "out"}) fs::create_directory(root_ / folder);
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string WorkingFolder() const { return (root_ / "run" / "Tarnix").string() + "/"; }

  // A saver with two pictures, a tune, captions and a "(Resource) " entry that start-up unpacks.
  std::string MakeSaver(const std::string& name, const std::string& extraSettings = "",
                        std::vector<EmbeddedFile> extraFiles = {}) {
    IniDocument settings;
    settings.LoadFromText(
        "[Set]\nScrName=Run test\nImageSequence=2\n"
        "[Pictures]\na.jpg=1\nb.jpg=1\n(Resource) notes.txt=1\n"
        "[Music]\ntune.mp3=1\n"
        "[captions]\na.jpg=First\n" +
        extraSettings);
    PackageWriter writer("Setting.ini");
    writer.SetRuntimePath(TARNIX_RUNTIME);
    writer.AddFile({"a.jpg", "", std::string(5000, 'a'), false});
    writer.AddFile({"b.jpg", "", std::string(3000, 'b'), true});
    writer.AddFile({"tune.mp3", "", std::string(8000, 'm'), false});
    writer.AddFile({"notes.txt", "", std::string("notes"), false});
    for (EmbeddedFile& file : extraFiles) writer.AddFile(std::move(file));
    std::string path = (root_ / "out" / name).string();
    writer.Write(path, settings);
    return path;
  }

  ChildResult Run(const std::string& saver, const std::vector<std::string>& arguments,
                  std::map<std::string, std::string> env = {}) {
    return WaitChild(Start(saver, arguments, std::move(env)), (root_ / "out").string());
  }

  int Start(const std::string& saver, const std::vector<std::string>& arguments,
            std::map<std::string, std::string> env = {}) {
    env.insert({{"XDG_RUNTIME_DIR", (root_ / "run").string()},
                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                {"TMPDIR", (root_ / "tmp").string()},
                {"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""}});
    return StartChild(saver, arguments, env, (root_ / "out").string());
  }

  // The test password module in the library folder beside the savers of out/.
  void InstallPasswordModule() {
    fs::create_directories(root_ / "lib" / "tarnix");
    fs::copy_file(TARNIX_PASSWORD_MODULE, root_ / "lib" / "tarnix" / "libscrpassword.so");
  }

  // Files (not folders) directly inside the working folder or its "tmp" folder.
  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> files;
    for (const fs::path& folder : {fs::path(WorkingFolder()), fs::path(WorkingFolder()) / "tmp"}) {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
  }

  fs::path root_;
};

struct ModeCase {
  std::vector<std::string> arguments;
  bool window;  // the mode opens a window, which needs a display
};

class StartUpModeTest : public StartUpRunTest, public ::testing::WithParamInterface<ModeCase> {};

// Without a display the window modes say so in one line and end; the others need none.
TEST_P(StartUpModeTest, RunsTheStartUpOfItsModeAndLeavesNoFiles) {
  std::string saver = MakeSaver("test.scr");
  ChildResult result = Run(saver, GetParam().arguments);
  EXPECT_EQ(result.out, "");
  if (GetParam().window) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("tarnix: cannot open the display", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("--render OUT writes the show"), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
  }
  EXPECT_TRUE(fs::is_directory(WorkingFolder() + "tmp"));
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Modes, StartUpModeTest,
                         ::testing::Values(ModeCase{{"/s"}, true},
                                           ModeCase{{"/p", "1234"}, true},
                                           ModeCase{{"-window-id", "0x400008"}, true},
                                           ModeCase{{"/a", "0"}, false},
                                           // no password module is installed: nothing happens
                                           ModeCase{{"/a", "1234"}, false}));

TEST_F(StartUpRunTest, SettingsDialogWithoutADisplaySaysSoAndEnds) {
  // Without a package the dialog would write the settings file beside the program.
  fs::copy_file(TARNIX_RUNTIME, root_ / "out" / "plain.scr");
  const std::string settings = "[Set]\nImageInterval=7\n";
  WriteFileAtomically((root_ / "out" / "plain.002").string(), settings);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"/c"}, std::vector<std::string>{}}) {
    for (const std::string& saver : {MakeSaver("test.scr"), (root_ / "out" / "plain.scr").string()}) {
      ChildResult result = Run(saver, arguments);
      EXPECT_EQ(result.exitCode, 1) << saver;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "tarnix: the settings dialog needs a display, and none can be opened\n") << saver;
      EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(ReadFileBytes((root_ / "out" / "plain.002").string()), settings);
  EXPECT_TRUE(fs::is_empty(root_ / "config"));  // no preferences written either
}

TEST_F(StartUpRunTest, StandAloneExeRunsTheShowWhateverTheSwitch) {
  std::string saver = MakeSaver("Show.EXE");
  // Without a display the show's window is what fails to open, not the dialog's or a preview's.
  ChildResult result = Run(saver, {"/c"});
  EXPECT_EQ(result.err.rfind("tarnix: cannot open the display", 0), 0u) << result.err;
  fs::copy_file(saver, root_ / "out" / "show.exe");
  result = Run((root_ / "out" / "show.exe").string(), {"/p", "99"});
  EXPECT_EQ(result.err.rfind("tarnix: cannot open the display", 0), 0u) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(StartUpRunTest, SecondCopyEndsAtOnceAndSaysWhy) {
  std::string saver = MakeSaver("test.scr");
  ASSERT_TRUE(EnsurePrivateFolder(WorkingFolder()));
  ProcessGuard firstCopy;
  ASSERT_EQ(firstCopy.Acquire(WorkingFolder()), ProcessGuard::Result::Acquired);
  WriteFileAtomically(WorkingFolder() + "left.jpg", "x");  // a file of the running copy
  for (const char* mode : {"/s", "/c"}) {
    ChildResult result = Run(saver, {mode});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tarnix: another copy is running (a show, preview or settings dialog of this user); this one ends\n");
  }
  // Its shut-down still empties the shared working folder.
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(StartUpRunTest, ARunningCopyHoldsTheLockUntilItEnds) {
  // The password module of the saver's library folder looks at the lock while the saver runs.
  std::string saver = MakeSaver("test.scr");
  InstallPasswordModule();
  const std::string lock = WorkingFolder() + "lock/qalendorscreensaverimage";
  ChildResult result = Run(saver, {"/a", "1234"}, {{"TARNIX_TEST_LOCK_FILE", lock}});
  EXPECT_EQ(result.out, "lock held\n") << result.err;
  ProcessGuard next;
  EXPECT_EQ(next.Acquire(WorkingFolder()), ProcessGuard::Result::Acquired);  // freed at the end
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(StartUpRunTest, DamagedSettingsArchiveIsReportedOnStandardError) {
  std::string saver = (root_ / "out" / "damaged.scr").string();
  std::string bytes = ReadFileBytes(TARNIX_RUNTIME).value();
  bytes += "#tarnix#Setting.ini**PK\x03\x04 this is no zip archive";
  WriteFileAtomically(saver, bytes);
  fs::permissions(saver, fs::perms::owner_all);
  ChildResult result = Run(saver, {"/s"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tarnix: ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.back(), '\n');
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

// A copy that lost the end of its package (its trailer) is no runtime without a package: every
// mode says it is damaged and ends with code 1, before any window or file.
TEST_F(StartUpRunTest, ASaverCutShortIsDamagedInEveryMode) {
  const std::string whole = ReadFileBytes(MakeSaver("whole.scr")).value();
  const std::string saver = (root_ / "out" / "cut.scr").string();
  // Cut inside the embedded files (one of them 3000 bytes stored raw), before the trailer.
  WriteFileAtomically(saver, whole.substr(0, fs::file_size(TARNIX_RUNTIME) + 1000));
  fs::permissions(saver, fs::perms::owner_all);
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"/s"}, {"/c"}, {}, {"/p", "1234"}, {"/a", "1234"}, {"-root"},
                                             {"--render", (root_ / "out" / "frames").string(), "--seconds", "1"}}) {
    SCOPED_TRACE(arguments.empty() ? "no argument" : arguments[0]);
    ChildResult result = Run(saver, arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarnix: damaged saver file: its package is missing or cut short\n");
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
  }
  EXPECT_FALSE(fs::exists(root_ / "out" / "frames"));
}

TEST_F(StartUpRunTest, FailingResourceExtractionIsReported) {
  IniDocument settings;
  settings.LoadFromText("[Pictures]\n(Resource) broken.txt=1\n");
  PackageWriter writer("Setting.ini");
  writer.SetRuntimePath(TARNIX_RUNTIME);
  writer.AddFile({"broken.txt", "", std::string("text"), false});
  std::string saver = (root_ / "out" / "broken.scr").string();
  writer.Write(saver, settings);
  // The one block follows the runtime image; spoil its zip signature.
  std::string bytes = ReadFileBytes(saver).value();
  bytes.replace(fs::file_size(TARNIX_RUNTIME), 4, "XXXX");
  WriteFileAtomically(saver, bytes);
  fs::permissions(saver, fs::perms::owner_all);

  ChildResult result = Run(saver, {"/s"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.out, "");  // the window is never reached
  EXPECT_EQ(result.err.rfind("tarnix: ", 0), 0u) << result.err;
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_F(StartUpRunTest, UnsafeWorkingFolderIsReportedAndNothingIsUnpacked) {
  std::string saver = MakeSaver("test.scr");
  fs::create_directory(WorkingFolder());
  fs::permissions(WorkingFolder(), fs::perms::all, fs::perm_options::replace);  // others may write
  ChildResult result = Run(saver, {"/s"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tarnix: ", 0), 0u) << result.err;
  EXPECT_TRUE(fs::is_empty(WorkingFolder()));
}

// The first copy took the guard; then someone made the working folder shared. A second copy,
// with a package or without, must still end at once, saying only why.
TEST_F(StartUpRunTest, SecondCopyEndsEvenWithARefusedWorkingFolder) {
  std::string saver = MakeSaver("test.scr");
  ASSERT_TRUE(EnsurePrivateFolder(WorkingFolder()));
  ProcessGuard firstCopy;
  ASSERT_EQ(firstCopy.Acquire(WorkingFolder()), ProcessGuard::Result::Acquired);
  fs::permissions(WorkingFolder(), fs::perms::all, fs::perm_options::replace);
  for (const std::string& program : {saver, std::string(TARNIX_RUNTIME)}) {
    ChildResult result = Run(program, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << program;
    EXPECT_EQ(result.out, "") << program;
    EXPECT_EQ(result.err.rfind("tarnix: another copy is running", 0), 0u) << program << ": " << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
}

// The runtime's own bytes never hold the package marker, so a runtime without a package (here a
// stripped copy, where the marker text would land near its end) runs as a plain program.
TEST_F(StartUpRunTest, RuntimeWithoutPackageRunsPlain) {
  const std::string runtime = ReadFileBytes(TARNIX_RUNTIME).value();
  const std::string marker = std::string(1, '#') + "tarnix" + "#";
  EXPECT_EQ(runtime.find(marker), std::string::npos);
  const std::string stripped = (root_ / "out" / "stripped.scr").string();
  fs::copy_file(TARNIX_RUNTIME, stripped);
  ASSERT_EQ(std::system(("strip '" + stripped + "'").c_str()), 0);
  EXPECT_EQ(ReadFileBytes(stripped).value().find(marker), std::string::npos);
  WriteFileAtomically((root_ / "out" / "stripped.002").string(), "[Set]\nScrName=Plain\n");
  ChildResult result = Run(stripped, {"/a", "0"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

TEST_F(StartUpRunTest, HelpAndVersionPrintAndEnd) {
  ChildResult help = Run(TARNIX_RUNTIME, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: tarnix"), std::string::npos);
  EXPECT_EQ(Run(TARNIX_RUNTIME, {"-h"}).out, help.out);
  ChildResult version = Run(TARNIX_RUNTIME, {"--version"});
  EXPECT_EQ(version.out.rfind("tarnix ", 0), 0u);
  EXPECT_FALSE(fs::exists(WorkingFolder()));  // neither touches the working folder
}

// A mistyped long option prints the usage and ends; it never falls through to the show, which
// here (no display) would end with code 1.
TEST_F(StartUpRunTest, UnknownLongOptionPrintsTheUsageAndEndsWithCodeTwo) {
  const std::string saver = MakeSaver("test.scr");
  for (const char* option : {"--bogus", "--rendr", "--", "--HELP"}) {
    ChildResult result = Run(saver, {option, "out.webm"});
    EXPECT_EQ(result.exitCode, 2) << option;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("tarnix: unknown option \"" + std::string(option) + "\"\nUsage: tarnix", 0), 0u)
        << result.err;
  }
  EXPECT_FALSE(fs::exists(WorkingFolder()));
}

// A show with no picture says where it looked before it runs.
TEST_F(StartUpRunTest, ShowWithNothingToShowSaysWhereItLooked) {
  IniDocument settings;
  settings.LoadFromText("[Set]\nScrName=Empty\n");
  PackageWriter writer("Setting.ini");
  writer.SetRuntimePath(TARNIX_RUNTIME);
  const std::string empty = (root_ / "out" / "empty.scr").string();
  writer.Write(empty, settings);
  ChildResult result = Run(empty, {"/s"});
  EXPECT_EQ(result.err.rfind("tarnix: nothing to show: the package of " + empty + " lists no pictures", 0), 0u)
      << result.err;
  const std::string plain = (root_ / "out" / "plain.scr").string();
  fs::copy_file(TARNIX_RUNTIME, plain);
  result = Run(plain, {"/s"});
  EXPECT_EQ(result.err.rfind("tarnix: nothing to show: " + plain + " carries no package, and its settings file " +
                                 (root_ / "out" / "plain.002").string() + " does not exist",
                             0),
            0u)
      << result.err;
  // A saver with pictures says nothing of the kind.
  EXPECT_EQ(Run(MakeSaver("test.scr"), {"/s"}).err.find("nothing to show"), std::string::npos);
}

// A signal that ends the run, and the exit code it leaves.
struct SignalCase {
  int signal;
  int exitCode;
};

class SignalRunTest : public StartUpRunTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalRunTest, EndsThePasswordDialogAndEmptiesTheWorkingFolder) {
  std::string saver = MakeSaver("test.scr");
  InstallPasswordModule();
  const std::string fifo = (root_ / "asked").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int pid = Start(saver, {"/a", "1234"}, {{"TARNIX_TEST_PASSWORD_FIFO", fifo}});
  std::string line;
  std::getline(std::ifstream(fifo), line);  // the dialog is open: start-up has unpacked its files
  ASSERT_EQ(line, "asked");
  kill(pid, GetParam().signal);
  ChildResult result = WaitChild(pid, (root_ / "out").string());
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

TEST_P(SignalRunTest, EndsTheStartUpWhereverItComesAndEmptiesTheWorkingFolder) {
  // A large resource that start-up unpacks; the dialog after it never closes by itself, so only
  // the signal ends the run, wherever in start-up it lands.
  std::string saver = MakeSaver("big.scr", "[Pictures]\n(Resource) big.bin=1\n",
                                {{"big.bin", "", std::string(16 << 20, '\0'), false}});
  InstallPasswordModule();
  const std::string fifo = (root_ / "asked").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int pid = Start(saver, {"/a", "1234"}, {{"TARNIX_TEST_PASSWORD_FIFO", fifo}});
  WaitUntilChildCatchesSignals(pid);
  kill(pid, GetParam().signal);
  kill(pid, GetParam().signal);  // a second one during the shut-down changes nothing
  ChildResult result = WaitChild(pid, (root_ / "out").string());
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalRunTest,
                         ::testing::Values(SignalCase{SIGTERM, 0}, SignalCase{SIGINT, 130}, SignalCase{SIGHUP, 129}));

class RenderTest : public StartUpRunTest {
 protected:
  // A saver with three real pictures and moving transitions.
  std::string MakePictureSaver() {
    IniDocument settings;
    settings.LoadFromText(
        "[Set]\nImageSequence=1\nImageInterval=1\nEffectSpeed2=2\nuseeffects=1,5,9,30,\n"
        "[Pictures]\na.png=1\nb.png=1\nc.png=1\n[Caption]\nPosition=3\n");
    PackageWriter writer("Setting.ini");
    writer.SetRuntimePath(TARNIX_RUNTIME);
    const TColor colours[] = {0x2040C0, 0x30A050, 0xC08020};
    for (int i = 0; i < 3; ++i) {
      const std::string name = std::string(1, char('a' + i)) + ".png";
      SavePng(Bitmap(40 + 10 * i, 30, colours[i]), (root_ / "tmp" / name).string());
      writer.AddFile({name, "", ReadFileBytes((root_ / "tmp" / name).string()).value(), false});
    }
    const std::string path = (root_ / "out" / "pictures.scr").string();
    writer.Write(path, settings);
    return path;
  }
  std::vector<std::string> Frames(const fs::path& folder) {
    std::vector<std::string> frames;
    for (int i = 0;; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06d.png", i);
      auto bytes = ReadFileBytes((folder / name).string());
      if (!bytes) return frames;
      frames.push_back(*bytes);
    }
  }
};

TEST_F(RenderTest, FramesRepeatByteForByteForTheSameSeed) {
  const std::string saver = MakePictureSaver();
  const std::vector<std::string> options = {"--size", "96x64", "--fps", "10", "--seconds", "4", "--seed", "7"};
  std::vector<std::vector<std::string>> runs;
  for (const char* out : {"first", "second"}) {
    std::vector<std::string> arguments = {"--render", (root_ / out).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ChildResult result = Run(saver, arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Not a terminal: the summary alone, no progress line.
    EXPECT_EQ(result.err.rfind("tarnix: rendered 40 of 40 frames into " + (root_ / out).string() + " in ", 0), 0u)
        << result.err;
    EXPECT_EQ(result.err.find("rendering:"), std::string::npos) << result.err;
    runs.push_back(Frames(root_ / out));
  }
  ASSERT_EQ(runs[0].size(), 40u);
  EXPECT_TRUE(runs[0] == runs[1]);
  // The show moved: several different frames, not one picture held.
  std::set<std::string> distinct(runs[0].begin(), runs[0].end());
  EXPECT_GT(distinct.size(), 8u);
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

// While a picture rests the next one is decoded ahead (here a random pick, drawn ahead from the
// generator that also draws the styles): the frames are those of a show that decodes each picture
// only when it is due.
TEST_F(RenderTest, ReadingAheadLeavesEveryFrameAsItWas) {
  const std::string saver = MakePictureSaver();
  std::vector<std::vector<std::string>> runs;
  for (const char* readAhead : {"1", "0"}) {
    const fs::path out = root_ / (std::string("read-ahead-") + readAhead);
    ChildResult result = Run(saver, {"--render", out.string(), "--size", "96x64", "--fps", "10", "--seconds", "8",
                                     "--seed", "11"},
                             {{"TARNIX_READ_AHEAD", readAhead}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    runs.push_back(Frames(out));
  }
  ASSERT_EQ(runs[0].size(), 80u);
  EXPECT_TRUE(runs[0] == runs[1]);
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

// A video is handed the very frames of the PNG folder of the same seed, unchanged ones included.
TEST_F(RenderTest, VideoGetsTheFramesOfTheFolder) {
  const std::string saver = MakePictureSaver();
  const std::vector<std::string> options = {"--size", "96x64", "--fps", "10", "--seconds", "4", "--seed", "7"};
  // A stand-in ffmpeg keeps the raw frames in the file named last.
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  WriteFileAtomically((bin / "ffmpeg").string(), "#!/bin/sh\nfor a; do out=$a; done\nexec cat > \"$out\"\n");
  fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
  std::vector<std::string> arguments = {"--render", (root_ / "frames").string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  ASSERT_EQ(Run(saver, arguments).exitCode, 0);
  arguments[1] = (root_ / "raw.mp4").string();
  ChildResult result = Run(saver, arguments, {{"PATH", bin.string() + ":" + std::getenv("PATH")}});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string raw = ReadFileBytes((root_ / "raw.mp4").string()).value_or("");
  constexpr size_t kRow = 96 * 3, kFrame = kRow * 64, kFrames = 40;
  ASSERT_EQ(raw.size(), kFrame * kFrames);
  for (size_t i = 0; i < kFrames; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06zu.png", i);
    Picture png;
    png.LoadFromFile((root_ / "frames" / name).string());
    const Bitmap& frame = png.GetBitmap();
    ASSERT_EQ(frame.Width(), 96);
    ASSERT_EQ(frame.Height(), 64);
    bool same = true;
    for (int32_t y = 0; y < 64 && same; ++y)
      same = raw.compare(i * kFrame + size_t(y) * kRow, kRow, reinterpret_cast<const char*>(frame.Row(y)), kRow) == 0;
    EXPECT_TRUE(same) << name;
  }
}

// Every container the usage names is written as what its extension says, by ffmpeg.
TEST_F(RenderTest, VideoThroughFfmpeg) {
  const std::string saver = MakePictureSaver();
  struct Case {
    const char* name;
    size_t offset;
    std::string magic;
  };
  const Case cases[] = {{"show.mp4", 4, "ftyp"},
                        {"show.MOV", 4, "ftyp"},
                        {"show.mkv", 0, "\x1A\x45\xDF\xA3"},
                        {"show.webm", 0, "\x1A\x45\xDF\xA3"},
                        {"show.gif", 0, "GIF8"}};
  for (const Case& c : cases) {
    const std::string video = (root_ / "out" / c.name).string();
    ChildResult result = Run(saver, {"--render", video, "--size", "97x61", "--fps", "5", "--seconds", "2"});
    ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
    const std::string bytes = ReadFileBytes(video).value_or("");
    EXPECT_GT(bytes.size(), 1000u) << c.name;
    EXPECT_EQ(bytes.substr(c.offset, c.magic.size()), c.magic) << c.name;
  }
  // Webm is a kind of Matroska: its document type says which.
  EXPECT_NE(ReadFileBytes((root_ / "out" / "show.webm").string()).value_or("").substr(0, 64).find("webm"),
            std::string::npos);
}

TEST_F(RenderTest, BadArgumentsAreNamedAndEndWithCodeTwo) {
  const std::string saver = MakePictureSaver();
  const std::string out = (root_ / "frames").string();
  const std::vector<std::vector<std::string>> cases = {{"--render"},
                                                       {"--render", out, "--size", "0x5"},
                                                       {"--render", out, "--size", "640"},
                                                       {"--render", out, "--fps", "fast"},
                                                       {"--render", out, "--seconds"},
                                                       {"--render", out, "--colour", "red"},
                                                       {"--render", out + ".avi"},
                                                       {"--render", out + ".png"}};
  for (const auto& arguments : cases) {
    ChildResult result = Run(saver, arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments.back();
    EXPECT_EQ(result.err.rfind("tarnix: ", 0), 0u) << result.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(arguments.back()));
  }
}

// A name ending in "/" or without an extension is a folder of frames, even when it has a dot
// elsewhere in its path.
TEST_F(RenderTest, FolderWithoutExtensionOrWithASlashGetsFrames) {
  const std::string saver = MakePictureSaver();
  fs::create_directory(root_ / "out.d");
  for (const std::string& out : {(root_ / "out.d" / "frames").string(), (root_ / "frames.webm").string() + "/"}) {
    ChildResult result = Run(saver, {"--render", out, "--size", "32x32", "--fps", "2", "--seconds", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Frames(out).size(), 2u) << out;
  }
}

// Runs xdotool against `display` (at most 20 seconds) and answers its first line of output.
std::string XdoTool(const XvfbServer& display, const std::vector<std::string>& arguments,
                    const std::string& scratchFolder) {
  std::vector<std::string> command{"20", "xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ChildResult result = RunChild("/usr/bin/timeout", command, {{"DISPLAY", display.Name()}}, scratchFolder);
  return result.out.substr(0, result.out.find('\n'));
}

size_t DistinctColors(const Bitmap& shot) {
  std::set<uint32_t> colors;
  for (int32_t y = 0; y < shot.Height(); ++y)
    for (int32_t x = 0; x < shot.Width(); ++x) {
      const uint8_t* p = shot.Row(y) + 3 * x;
      colors.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
    }
  return colors.size();
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 3) != 0) return false;
  return true;
}

// The real dialog on a display of the test's own: it opens from a saver file started with /c, is
// photographed (settings-dialog.png in the test's working folder), and Alt+O confirms it, which
// stores the user's preferences and ends the program.
TEST_F(StartUpRunTest, SettingsDialogOpensOnADisplayAndOkStoresThroughItsMnemonic) {
  ASSERT_TRUE(XvfbServer::Installed()) << "Xvfb is needed (scripts/setup.sh installs it)";
  XvfbServer display(1024, 768);
  const std::string saver =
      MakeSaver("dialog.scr",
                "[Set]\nAuthor=Ann Example\nWebsite=http://www.example.com\n"
                "ScrEmail=ann@example.com\nImageInterval=9\nEffectSpeed2=2\nBackgroundColor=128\n"
                "[Caption]\nPosition=4\nForceHide=0\n",
                {{"readme.txt", "", std::string("Seaside pictures\r\nA saver of the sea.\r\n"), false}});
  const int dialog = Start(saver, {"/c"}, {{"DISPLAY", display.Name()}, {"NO_AT_BRIDGE", "1"}});
  fs::create_directory(root_ / "xdo");
  const std::string xdo = (root_ / "xdo").string();
  const std::string window =
      XdoTool(display, {"search", "--sync", "--onlyvisible", "--name", "^Image Saver Setting$"}, xdo);
  ASSERT_FALSE(window.empty()) << WaitChild(dialog, (root_ / "out").string(), 0).err;

  // The window is photographed once its drawing has settled.
  Bitmap shot, previous;
  for (int tries = 0; tries < 100; ++tries, previous = shot) {
    shot = CaptureWindow(display.Name(), std::stoul(window));
    if (DistinctColors(shot) > 16 && SamePixels(shot, previous)) break;
    usleep(100000);
  }
  SavePng(shot, "settings-dialog.png");
  // Close to the dialog's own client area of 503 x 350 pixels.
  EXPECT_GE(shot.Width(), 503);
  EXPECT_LE(shot.Width(), 560);
  EXPECT_GE(shot.Height(), 350);
  EXPECT_LE(shot.Height(), 400);

  XdoTool(display, {"windowfocus", "--sync", window}, xdo);
  XdoTool(display, {"key", "alt+o"}, xdo);
  const ChildResult result = WaitChild(dialog, (root_ / "out").string(), 20);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  const auto key = PreferenceKey::Open("Software\\Qalendor\\dialog.scr", false,
                                       (root_ / "config" / "qalendor" / "registry.ini").string());
  ASSERT_TRUE(key) << "OK stored no preferences";
  EXPECT_EQ(key->ReadDword("ImageInterval"), 9u);
  EXPECT_EQ(key->ReadDword("EffectSpeed2"), 2u);
  EXPECT_EQ(key->ReadDword("BackgroundColor"), 128u);
  EXPECT_EQ(key->ReadDword("ImageSequence"), 2u);
  EXPECT_EQ(key->ReadDword("CaptionForceHide"), 1u);
  EXPECT_EQ(key->ReadDword("PlayMusic"), 1u);
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tarnix

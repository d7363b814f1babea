#include "app/StartUp.h"

#include <unistd.h>

#include <functional>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "app/MainWindows.h"
#include "app/RenderMode.h"
#include "app/StartUpError.h"
#include "package/MediaLists.h"
#include "package/PackageReader.h"
#include "package/RunState.h"
#include "package/UserPreferences.h"
#include "show/ScreenSaverPassword.h"
#include "platform/FileRoutines.h"
#include "toolkit/base/AtScopeEnd.h"
#include "toolkit/base/ProcessGuard.h"
#include "toolkit/base/Random.h"
#include "toolkit/base/WorkingFolder.h"
#include "toolkit/ui/ShutdownSignals.h"

namespace tarnix {
namespace {

const char* const Usage =
    "Usage: tarnix [/s | /c | /p WINDOW | /a WINDOW | -root | -window-id ID | --render OUT ...]\n"
    "A slideshow screen saver; a saver file carries its pictures, music and settings.\n"
    "  /s            run the full-screen show\n"
    "  /c, none      open the settings dialog\n"
    "  /p WINDOW     draw the preview inside the X11 window WINDOW (decimal, $hex or 0xhex)\n"
    "  /a WINDOW     change the screen-saver password, owned by window WINDOW\n"
    "  -root         run the show in the window $XSCREENSAVER_WINDOW names, else on the root window\n"
    "  -window-id ID run the show inside the X11 window ID (decimal or 0xhex)\n"
    "  --render OUT [--size WxH] [--fps N] [--seconds S] [--seed N]\n"
    "                render the show without a display: PNG frames into the folder OUT (a name\n"
    "                ending in \"/\" or without an extension), or a video when OUT ends in .mp4,\n"
    "                .mkv, .webm, .mov or .gif (defaults 1280x720, 25 fps, 30 seconds, seed 1)\n"
    "  --pictures DIR\n"
    "                also show every picture in the folder DIR and below it (repeatable)\n"
    "  --set [SECTION.]KEY=VALUE\n"
    "                a setting over the saver's own and the stored preferences, e.g. --set\n"
    "                ImageInterval=10 (repeatable; tarnix-build --list-settings lists the keys)\n"
    "                --pictures and --set may stand anywhere on the line, in every mode\n"
    "  -h, --help    this text\n"
    "  --version     the version\n"
    "A saver file whose name ends in .exe always runs the show.\n"
    "Exit codes: 0 done, 1 failed (the reason is on standard error), 2 wrong command line.\n";

// The long options this program knows; any other word that starts with "--" is a mistake. The
// daemon switches come with one dash or two.
bool KnownLongOption(const std::string& option) {
  for (const char* known : {"--help", "--version", "--render", "--root", "--window-id"})
    if (option == known) return true;
  return false;
}

// Says where a show that has no picture looked for them.
void ReportNothingToShow() {
  if (!SaverSetting.PictureList.empty()) return;
  if (PackagePresent)
    std::cerr << "tarnix: nothing to show: the package of " << ProgramFile
              << " lists no pictures; build the saver again with tarnix-build --pictures\n";
  else
    std::cerr << "tarnix: nothing to show: " << ProgramFile << " carries no package, and its settings file "
              << SettingsFilePath << (FileExists(SettingsFilePath) ? " lists no pictures" : " does not exist")
              << "; make a saver with tarnix-build --pictures FOLDER OUT.scr\n";
}

}  // namespace

void LoadSettings(const RuntimeOptions& given) {
  Randomize();
  InitPaths();
  ReadSettings();
  // Preferences come before the shuffle, so a stored "ImageSequence" of 2 shuffles the pictures.
  if (PackagePresent) ReadUserPreferences();
  ApplySettingAssignments(given.settings);
  BuildMediaList("Pictures", SaverSetting.PictureList);
  SaverSetting.PictureList.insert(SaverSetting.PictureList.end(), given.pictureFolders.begin(),
                                  given.pictureFolders.end());
  BuildMediaList("Music", SaverSetting.MusicList);
  BuildMediaList("Flash", SaverSetting.FlashList);
  BuildMediaList("Video", SaverSetting.VideoList);
  BuildMediaList("Web", SaverSetting.WebList);
  ShuffleLists();
}

bool UseStaticPreview() {
  return SaverSetting.Build_UseStaticPreview && ResolveMediaPath(SaverSetting.Build_StaticImage);
}

void RunByMode() {
  if (RunAsExe) {
    RunMainWindow(MainWindow::FullscreenShow);
    return;
  }
  switch (RunMode) {
    case 1:
    case 2:
      RunMainWindow(MainWindow::SettingsDialog);
      break;
    case 3:
      RunMainWindow(MainWindow::FullscreenShow);
      break;
    case 4:
      RunMainWindow(UseStaticPreview() ? MainWindow::StaticPreview : MainWindow::Preview);
      break;
    case 5:
      if (ParentWindow != 0) {
        // The module's dialog runs no loop of the program's and nothing writes to the working
        // folder meanwhile: a signal ends the process at once, after the same clean-up.
        ShutdownHandler endAtOnce([](int signal) {
          CleanTempFolders();
          _exit(ShutdownExitCode(signal));
        });
        ChangeScreenSaverPassword();
      }
      break;
    case 6:
      RunMainWindow(MainWindow::HackWindow);
      break;
  }
}

int RunTarnix(std::vector<std::string> arguments, std::ostream& out) {
  std::string optionError;
  const std::optional<RuntimeOptions> given = TakeRuntimeOptions(arguments, optionError);
  if (!given) {
    std::cerr << "tarnix: " << optionError << "\n";
    return 2;
  }
  const std::string first = arguments.empty() ? "" : arguments[0];
  if (first == "--help" || first == "-h") {
    out << Usage;
    return 0;
  }
  // A mistyped long option must not start the full-screen show, as a single letter would.
  if (first.starts_with("--") && !KnownLongOption(first)) {
    std::cerr << "tarnix: unknown option \"" << first << "\"\n" << Usage;
    return 2;
  }
  if (first == "--version") {
    out << "tarnix " << TARNIX_VERSION << "\n";
    return 0;
  }
  std::optional<RenderOptions> render;
  if (first == "--render") {
    std::string error;
    render = ParseRenderOptions({arguments.begin() + 1, arguments.end()}, error);
    if (!render) {
      std::cerr << "tarnix: " << error << "\n";
      return 2;
    }
  }
  // Before any thread exists, and caught until the very end, so that no signal ends the process
  // half-way through its shut-down.
  ShutdownSignals signals;
  // Declared before the shut-down so that the lock is still held while the folder is emptied.
  ProcessGuard guard;
  // The working folder is emptied when the run ends, however it ends.
  const AtScopeEnd shutDown([] { CleanTempFolders(); });
  try {
    InitFolders();
    // A second copy ends at once, also when the working folder is refused (the guard then needs
    // no folder; the package step reports the folder).
    if (guard.Acquire(PrivateWorkingFolderPath()) == ProcessGuard::Result::AlreadyRunning) {
      std::cerr << "tarnix: another copy is running (a show, preview or settings dialog of this user); "
                << (render ? "render once it has ended\n" : "this one ends\n");
      return render ? 1 : 0;
    }
    // A rendered show is the full-screen show, the same for the same seed every time.
    const std::vector<std::string> commandLine = render ? std::vector<std::string>{"/s"} : arguments;
    if (render) SetFixedSeed(render->Seed);
    // A signal during start-up ends the run before the next step; a main window asks for signals
    // itself while it runs.
    const std::function<void()> steps[] = {[&] { ParseCommandLine(ProgramFile, commandLine); }, OpenPackage,
                                           [&] { LoadSettings(*given); }, [&] {
                                             if (render || RunAsExe || RunMode == 3) ReportNothingToShow();
                                             render ? RunRender(*render) : RunByMode();
                                           }};
    for (const std::function<void()>& step : steps) {
      if (signals.Received() != 0) break;
      step();
    }
    return ShutdownExitCode(signals.Received());
  } catch (const std::exception& error) {
    ReportStartUpError(error.what());
  } catch (...) {
    ReportStartUpError("unknown error");
  }
  return 1;
}

}  // namespace tarnix

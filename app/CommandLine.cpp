#include "app/CommandLine.h"

#include <cstdlib>

#include "package/RunState.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/TextCase.h"

namespace tarnix {

void ReadParentWindow(const std::string& argument) {
  int32_t window = 0;
  ParentWindow = TryParseInteger(argument, window) ? static_cast<uint32_t>(window) : 0;
}

bool ReadDaemonWindow(const std::vector<std::string>& arguments) {
  const std::string option = LowerCase(arguments[0]);
  if (option == "-root" || option == "--root") {
    // Screen-saver daemons name the window they made for the program in the environment.
    const char* window = std::getenv("XSCREENSAVER_WINDOW");
    ReadParentWindow(window ? window : "0");
    return true;
  }
  if ((option == "-window-id" || option == "--window-id") && arguments.size() >= 2) {
    ReadParentWindow(arguments[1]);
    return true;
  }
  return false;
}

void ParseCommandLine(const std::string& programPath, const std::vector<std::string>& arguments) {
  // The sibling saver kinds are told apart by their path; the first match wins.
  SaverKind = 0;
  if (ContainsText("flash", programPath) > 0)
    SaverKind = 1;
  else if (ContainsText("video", programPath) > 0)
    SaverKind = 2;
  else if (ContainsText("web", programPath) > 0)
    SaverKind = 3;

  RunMode = 1;
  if (arguments.empty()) return;
  if (ReadDaemonWindow(arguments)) {
    RunMode = 6;
    return;
  }
  // The switch character ("/" or "-") is dropped whatever it is; a lone character (or an empty
  // argument) leaves nothing, which counts as any other letter.
  const std::string command = UpperCase(arguments[0]);
  char letter = command.size() >= 2 ? command[1] : '\0';
  bool hasWindow = arguments.size() >= 2;
  if (letter == 'A') {
    if (hasWindow) {
      RunMode = 5;
      ReadParentWindow(arguments[1]);
    }
  } else if (letter == 'C') {
    RunMode = 2;
  } else if (letter == 'P') {
    if (hasWindow) {
      RunMode = 4;
      ReadParentWindow(arguments[1]);
    }
  } else {
    RunMode = 3;
    // The foreground window needs the display, so the show records it once the display is open
    // (and only for the screen-saver show, not for a stand-alone one).
    KeptForegroundWindow = 0;
  }
}

}  // namespace tarnix

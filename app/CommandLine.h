#pragma once
#include <string>
#include <vector>

namespace tarnix {

// Sets SaverKind from `programPath` (the program's own file, folders included) and RunMode,
// ParentWindow and KeptForegroundWindow from `arguments` (the command line without the program).
void ParseCommandLine(const std::string& programPath, const std::vector<std::string>& arguments);

// The switches of a display program that a screen-saver daemon starts: "-root" (also "--root")
// draws on the window XSCREENSAVER_WINDOW names, or on the root window (ParentWindow 0) when it is
// unset; "-window-id ID" (also "--window-id") draws into ID. Sets ParentWindow and answers true
// for those, false for any other command line.
bool ReadDaemonWindow(const std::vector<std::string>& arguments);

// ParentWindow := `argument` as a signed 32-bit integer (decimal, or hexadecimal after "$" or
// "0x"), or 0 when it is not one.
void ReadParentWindow(const std::string& argument);

}  // namespace tarnix

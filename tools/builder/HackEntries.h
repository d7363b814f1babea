#pragma once
#include <string>

namespace tarnix {

// What registers a saver with the screen-saver daemons of the desktop: the entry of XScreenSaver's
// "programs:" list in ~/.xscreensaver, and a desktop file for MATE's screensavers folder. Both run
// the saver with -root, drawing in the window the daemon names in XSCREENSAVER_WINDOW.
struct HackEntries {
  std::string programsLine;  // a whole "programs:" resource of ~/.xscreensaver naming only this saver
  std::string desktopFile;
};

// The entries for the saver at the absolute path `saverPath`, listed under `title` (any text:
// quotes and control characters are written so that each daemon reads the title back, or a
// blank in place of what its format cannot hold). Throws TPackageWriteError for a path that one
// of the formats cannot carry to the daemon unchanged (control characters, "%").
HackEntries MakeHackEntries(const std::string& title, const std::string& saverPath);

// The names of the entry files beside the saver file `saverPath`; the desktop file's name keeps
// only the letters, digits, "-" and "_" of the saver's name, others become "-".
std::string ProgramsLinePath(const std::string& saverPath);
std::string DesktopFilePath(const std::string& saverPath);

// Writes both entries beside the saver file `saverPath`, each replaced whole or not at all.
void WriteHackEntries(const HackEntries& entries, const std::string& saverPath);

}  // namespace tarnix

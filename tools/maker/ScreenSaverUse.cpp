/*
 * Writes the entry files that let the desktop's daemons list a saver, and returns the steps left
 * for the person to do by hand.
 */
#include "tools/maker/ScreenSaverUse.h"

#include <filesystem>

#include "toolkit/base/TextCase.h"
#include "toolkit/base/TextEncoding.h"
#include "tools/builder/HackEntries.h"
#include "tools/maker/MakerProject.h"

namespace tarnix {

std::string UseAsScreenSaver(const std::string& saverPath, const std::string& title) {
  namespace fs = std::filesystem;
  // The entries are read by other programs with working folders of their own, so the path must not
  // be relative: "shows/../a.scr" seen from /home/me becomes /home/me/a.scr.
  const std::string saver = fs::absolute(saverPath).lexically_normal().string();
  // A stand-alone show always runs full-screen, whatever a daemon asks.
  if (LowerCase(fs::path(saver).extension().string()) != ".scr")
    throw TMakerError("only a screen saver (.scr) can be the desktop's screen saver; save it under a name ending in .scr, not " + saver);
  // The same text goes into the entries and the instructions, so the person finds the name they
  // are told to pick.
  const std::string shown = title.empty() ? fs::path(saver).stem().string() : DisplayText(title);
  WriteHackEntries(MakeHackEntries(shown, saver), saver);
  const std::string programs = ProgramsLinePath(saver), desktop = DesktopFilePath(saver);
  return "Wrote the screen-saver entries beside the saver.\n"
         "XScreenSaver: add the text of " + programs + " to the \"programs:\" list in ~/.xscreensaver "
         "(every line of the list but the last ends in \\n\\), then choose \"" + shown +
         "\" in xscreensaver-settings.\n"
         "MATE: copy " + desktop + " into ~/.local/share/applications/screensavers/, then pick \"" + shown +
         "\" in the screensaver preferences.";
}

}  // namespace tarnix

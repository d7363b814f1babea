#include "tools/maker/ScreenSaverUse.h"

#include <filesystem>

#include "toolkit/base/TextEncoding.h"
#include "tools/builder/HackEntries.h"

namespace tarnix {

std::string UseAsScreenSaver(const std::string& saverPath, const std::string& title) {
  namespace fs = std::filesystem;
  const std::string saver = fs::absolute(saverPath).lexically_normal().string();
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

// "Use as my screen saver": the daemons' entries beside the saver, and words on choosing it.
#include <gtest/gtest.h>

#include "tests/tools/maker/MakerFixture.h"
#include "toolkit/base/FileBytes.h"
#include "tools/builder/HackEntries.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/ScreenSaverUse.h"

namespace tarnix {
namespace {

class ScreenSaverUseTest : public testing::MakerFixture {};

// The name listed in both entries is the title or, when that is empty, the saver's file name
// without its extension: "" with "Sea Trip.scr" gives "Sea Trip". The second case uses the same
// saver, so its entries must take over from those of the first.
TEST_F(ScreenSaverUseTest, WritesBothEntriesAndSaysHowToChooseTheSaver) {
  Put("out/Sea Trip.scr", "a saver");
  struct Case {
    std::string title, listed;
  };
  for (const Case& c : {Case{"Holiday", "Holiday"}, Case{"", "Sea Trip"}}) {
    const std::string said = UseAsScreenSaver(P("out/Sea Trip.scr"), c.title);
    const std::string programs = ProgramsLinePath(P("out/Sea Trip.scr"));
    const std::string desktop = DesktopFilePath(P("out/Sea Trip.scr"));
    // A missing file reads as empty text, so the search fails and the message names the path.
    EXPECT_NE(ReadFileBytes(programs).value_or("").find("\"" + c.listed + "\""), std::string::npos) << programs;
    EXPECT_NE(ReadFileBytes(desktop).value_or("").find("Name=" + c.listed), std::string::npos) << desktop;
    // The answer must name both files, the settings program, the folder for the desktop file and
    // the name to look for in the list.
    const std::vector<std::string> parts = {programs, desktop, "xscreensaver-settings",
                                            "~/.local/share/applications/screensavers/", "\"" + c.listed + "\""};
    for (const std::string& part : parts)
      EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
  }
  // A show saved as .exe is refused with an error.
  Put("out/show.exe", "a stand-alone show");
  EXPECT_THROW(UseAsScreenSaver(P("out/show.exe"), "Show"), TMakerError);
}

}  // namespace
}  // namespace tarnix

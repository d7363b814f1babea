#pragma once
// The process-wide state of one run, kept here in one place. Start-up writes it; afterwards it is read.
// Tests set the folders and ProgramFile directly and call ResetRunState() between cases.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "package/SaverSetting.h"
#include "toolkit/base/IniDocument.h"

namespace tarnix {

// 1: settings dialog; 2: settings dialog from "C"; 3: full-screen show; 4: preview; 5: password change;
// 6: the show inside the window a screen-saver daemon hands over ("-root", "-window-id ID").
extern int32_t RunMode;
// Window id from the command line in modes 4 and 5, and the daemon's window in mode 6, where 0 stands
// for the root window; 0 when absent.
extern uint32_t ParentWindow;
extern uint32_t KeptForegroundWindow;  // the window that had the focus when mode 3 started
extern uint8_t SaverKind;              // 0 image; 1 "flash", 2 "video", 3 "web" (chooses the preferences read)
extern bool PackagePresent;            // set by OpenPackage
extern bool RunAsExe;                  // a package is present and the program file ends with ".EXE" in any case
// A show rendered to frames: exact and repeatable, so it reads and keeps nothing between runs.
extern bool RenderedShow;

// The running program's own file. InitFolders fills it from the system when it is empty.
extern std::string ProgramFile;

// Folders end with "/".
extern std::string TempFolder;    // the private working folder; empty when it was refused (nothing is extracted)
// The one folder the program's libraries are looked up in when set (a test's own library folder);
// empty in a run, which searches the installation's folders (ProgramLibraryFolders). Never written.
extern std::string SystemFolder;
extern std::string ExeFolder;     // folder of ProgramFile
extern std::string BuilderFolder; // installation folder of the building tool
extern std::string SaverBaseName; // program file name without extension
extern std::string SettingsFilePath;
extern std::string TempImageFile; // TempFolder + "tempimagefile"; empty without a working folder

// Mouse-move messages the full-screen show still tolerates in its current 3-second period.
extern int32_t MouseMoveCountdown;

// The program's own file while a package is present, for copying embedded blocks out at any time.
extern std::ifstream PackageStream;

extern std::unique_ptr<IniDocument> SettingsIni;
extern TSaverSetting SaverSetting;
extern TStringList CaptionList;  // filled by the settings dialog only

// Puts every value above back to its initial state (closes PackageStream, drops SettingsIni).
void ResetRunState();

}  // namespace tarnix

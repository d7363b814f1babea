#include "platform/SystemFolders.h"

#include "platform/FileRoutines.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/ProgramPath.h"
#include "toolkit/base/WorkingFolder.h"

namespace tarnix {

std::string GetExeFolder() { return ExtractFilePath(OwnProgramPath()); }

std::string GetSystemFolder() {
  const std::string beside = GetExeFolder() + "../lib/tarnix/";
  // A saver file copied anywhere still finds the libraries of the build or installation it came from.
  for (const std::string& folder : {beside, std::string(TARNIX_BUILD_LIBRARY_FOLDER),
                                    std::string(TARNIX_INSTALL_LIBRARY_FOLDER)})
    if (DirectoryExists(folder)) return folder;
  return beside;
}

std::string GetTempFolder() { return SystemTempFolder(); }

}  // namespace tarnix

/*
 * Defines the variables one run shares and puts them back to their starting values, so several
 * runs can follow each other in one process.
 */
#include "package/RunState.h"

namespace tarnix {

int32_t RunMode = 1;
uint32_t ParentWindow = 0;
uint32_t KeptForegroundWindow = 0;
uint8_t SaverKind = 0;
bool PackagePresent = false;
bool RunAsExe = false;
bool RenderedShow = false;
std::string ProgramFile;
std::string TempFolder;
std::string SystemFolder;
std::string ExeFolder;
std::string BuilderFolder;
std::string SaverBaseName;
std::string SettingsFilePath;
std::string TempImageFile;
int32_t MouseMoveCountdown = 20;
std::ifstream PackageStream;
std::unique_ptr<IniDocument> SettingsIni;
TSaverSetting SaverSetting;
TStringList CaptionList;

void ResetRunState() {
  // Each value repeats the initializer of its definition above; a changed default has to be
  // changed in both places.
  RunMode = 1;
  ParentWindow = 0;
  KeptForegroundWindow = 0;
  SaverKind = 0;
  PackagePresent = false;
  RunAsExe = false;
  RenderedShow = false;
  ProgramFile.clear();
  TempFolder.clear();
  SystemFolder.clear();
  ExeFolder.clear();
  BuilderFolder.clear();
  SaverBaseName.clear();
  SettingsFilePath.clear();
  TempImageFile.clear();
  MouseMoveCountdown = 20;
  if (PackageStream.is_open()) PackageStream.close();
  // Closing keeps the end-of-file and failure bits of earlier reads, so they are cleared
  // separately.
  PackageStream.clear();
  SettingsIni.reset();
  SaverSetting = TSaverSetting{};
  CaptionList.clear();
}

}  // namespace tarnix

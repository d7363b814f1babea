// A settings file next to a program without a package: every setting is read into TSaverSetting,
// the media lists are built and their entries resolved, and the text it would be saved as is read
// back unchanged.
#include <cstdlib>

#include "fuzz/FuzzScratch.h"
#include "toolkit/base/IniDocument.h"
#include "package/MediaLists.h"
#include "package/PackageReader.h"
#include "package/RunState.h"
#include "package/SaverSetting.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& root = fuzz::ScratchRoot();
  ResetRunState();
  TempFolder = (root / "work").string() + "/";
  SystemFolder = (root / "lib").string() + "/";
  ProgramFile = (root / "bin" / "saver.scr").string();
  fuzz::InputFile("bin/saver.002", data, size);
  InitPaths();
  ReadSettings();
  const std::pair<const char*, TStringList*> lists[] = {
      {"Pictures", &SaverSetting.PictureList}, {"Music", &SaverSetting.MusicList}, {"Flash", &SaverSetting.FlashList},
      {"Video", &SaverSetting.VideoList},     {"Web", &SaverSetting.WebList}};
  for (const auto& [section, list] : lists) {
    try {
      BuildMediaList(section, *list);
    } catch (const TPackageError&) {
    }
    for (std::string entry : *list) ResolveMediaPath(entry);
  }
  ShuffleLists();
  NoExitCondition();
  // Writing the file back keeps what it read: saving what was loaded from a saved text changes nothing.
  const std::string saved = SettingsIni->SaveToText();
  IniDocument again;
  again.LoadFromText(saved);
  if (again.SaveToText() != saved) std::abort();
  ResetRunState();
  return 0;
}

// A whole saver file: the package reader finds the trailer, unpacks the settings archive, and every
// embedded file the index or the media lists name is extracted. Nothing may land outside the
// working folder, whatever names and offsets the package holds.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzScratch.h"
#include "package/MediaLists.h"
#include "package/PackageReader.h"
#include "package/RunState.h"
#include "package/SaverSetting.h"
#include "toolkit/base/IniDocument.h"

namespace fs = std::filesystem;
using namespace tarnix;

namespace {

void ExtractEverything() {
  SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  for (const std::string& key : SettingsIni->ReadSection("zippos")) {
    if (key.size() < 3 || !key.ends_with("_1")) continue;
    std::string path = key.substr(0, key.size() - 2);
    ExtractListedFile(path, key.substr(0, key.size() - 2));
  }
  InitPaths();
  ReadSettings();
  for (const char* section : {"Pictures", "Music", "Flash", "Video", "Web"}) {
    TStringList list;
    try {
      BuildMediaList(section, list);
    } catch (const TPackageError&) {
    }
    for (std::string entry : list) ResolveMediaPath(entry);
  }
}

// Everything the run left in the scratch folder lies in the working folder, or is the program.
void CheckNothingOutside(const fs::path& root, const std::string& work) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (path.starts_with(work) || path == ProgramFile || path.starts_with((root / "config").string())) continue;
    if (entry.is_directory() && !entry.is_symlink()) continue;
    std::fprintf(stderr, "written outside the working folder: %s\n", path.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = fuzz::ScratchRoot();
  ResetRunState();
  TempFolder = (root / "work").string() + "/";
  SystemFolder = (root / "lib").string() + "/";
  ProgramFile = fuzz::InputFile("bin/saver.scr", data, size);
  try {
    OpenPackage();
    if (PackagePresent) ExtractEverything();
  } catch (const TPackageError&) {
    // A damaged package ends the start-up with a message; that is a fine outcome here.
  }
  CheckNothingOutside(root, TempFolder);
  CleanTempFolders();
  ResetRunState();
  return 0;
}

#pragma once
#include <map>
#include <string>

#include "toolkit/base/IniDocument.h"

namespace tarnix {

// What a saver file carries: its settings file without the index of blocks, and each embedded
// file unpacked into a folder under its file name.
struct SaverFileContents {
  IniDocument settings;
  std::map<std::string, std::string> files;  // index key -> path of the unpacked file
};

// Reads the package of `saverPath` straight from that file, apart from the working folder that
// running savers share, and unpacks every embedded file into `folder` (which exists and is
// private; ends with "/"). Throws TMakerError saying why a file cannot be opened as a saver.
SaverFileContents ReadSaverFile(const std::string& saverPath, const std::string& folder);

}  // namespace tarnix

/*
 * Turns the entries of the settings file into lists, and list entries into paths or addresses a
 * player can open. BuildMediaList keeps the entries as written; ResolveMediaPath later strips
 * their prefixes and finds the file, either through ExtractListedFile when a package is present or
 * on disk. Shuffling draws from the process-wide random generator, so it disturbs any sequence
 * already running there.
 */
#include "package/MediaLists.h"

#include "package/PackageReader.h"
#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/Random.h"

namespace tarnix {
namespace {

bool IsResourceEntry(std::string_view entry) {
  return entry.starts_with("(Resource) ") || entry.starts_with("(External) ");
}

}  // namespace

void BuildMediaList(const std::string& section, TStringList& list) {
  list.clear();
  if (!SettingsIni) return;
  for (const std::string& key : SettingsIni->ReadSection(section)) {
    if (!SettingsIni->ReadBool(section, key, true)) continue;
    if (IsResourceEntry(key)) ExtractResourceEntry(key);
    else list.push_back(key);
  }
}

void ShuffleLists() {
  TSaverSetting& s = SaverSetting;
  if (s.ImageSequence == 2) ShuffleList(s.PictureList);
  if (s.FlashSequence == 2) ShuffleList(s.FlashList);
  if (s.VideoSequence == 2) ShuffleList(s.VideoList);
  if (s.WebSequence == 2) ShuffleList(s.WebList);
}

void ShuffleList(TStringList& list) {
  Randomize();
  TStringList shuffled;
  shuffled.reserve(list.size());
  while (!list.empty()) {
    // Random gives 0 to size - 1, and the drawn entry is erased, so each entry is moved exactly
    // once and duplicates in the list survive.
    const auto at = list.begin() + Random(int32_t(list.size()));
    shuffled.push_back(std::move(*at));
    list.erase(at);
  }
  list = std::move(shuffled);
}

bool ResolveMediaPath(std::string& entry) {
  // Taken before "**" becomes "=", since ExtractListedFile is also given the name as the list
  // spells it.
  const std::string keyName = ExtractFileName(entry);
  entry = ReplaceAll(entry, "**", "=");
  if (entry.empty()) return false;
  // Addresses are accepted on their form alone; nothing here checks that they can be reached.
  if (entry.find("://") != std::string::npos) {
    StripPrefix(entry, "(URL) ", true);
    return true;
  }
  if (entry.back() == '/') {
    // Tried with the prefix still on, so a folder whose path really begins that way is found
    // first.
    if (DirectoryExists(entry)) return true;
    StripPrefix(entry, "(Favorites) ", true);
    return DirectoryExists(entry);
  }
  if (entry.starts_with("(URL) ")) {
    StripPrefix(entry, "(URL) ", true);
    return FileExists(entry);
  }
  if (entry.starts_with("(File) ")) {
    StripPrefix(entry, "(File) ", true);
    return PackagePresent ? ExtractListedFile(entry, keyName) : FileExists(entry);
  }
  if (IsResourceEntry(entry)) return FileExists(entry.substr(std::string_view("(Resource) ").size()));
  if (PackagePresent) return ExtractListedFile(entry, keyName);

  // Without a package the entry names a file on disk: relative names are looked for in the sample folder
  // beside the program, then in the building tool's folders, then beside the program.
  if (!entry.starts_with('/') && entry.find(':') == std::string::npos) entry = ExeFolder + "sample/" + entry;
  if (FileExists(entry)) return true;
  // The fallbacks keep only the file name: "music/a.mp3" is sought as "sample/music/a.mp3" beside
  // the program, then as plain "a.mp3" in the builder's folder.
  const std::string name = ExtractFileName(entry);
  for (const std::string& candidate : {BuilderFolder + name, BuilderFolder + "sample/" + name, ExeFolder + name}) {
    if (FileExists(candidate)) {
      entry = candidate;
      return true;
    }
  }
  // By now the entry may have been rewritten, so after false its text is no longer the original.
  return false;
}

void UnscrambleToFile(const std::string& source, const std::string& target) {
  auto bytes = ReadFileBytes(source);
  if (!bytes) throw TPackageError("cannot read " + source);
  // Complementing is its own inverse: 0x41 becomes 0xBE, and a second pass restores 0x41.
  for (char& c : *bytes) c = char(~c);
  WriteNewFile(target, *bytes);
}

}  // namespace tarnix

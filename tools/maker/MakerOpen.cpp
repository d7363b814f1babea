// Opening a saver: its lists and settings become the project's, its files taken from a private
// folder the maker unpacks them into.
#include <filesystem>
#include <set>

#include "package/PackageWriter.h"
#include "package/SaverSetting.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IntegerText.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/PrivateFolder.h"
#include "tools/maker/SaverFileReader.h"

namespace tarnix {
namespace {

// The sections the maker reads back; any other is named as not kept.
const std::set<std::string> kKnownSections = {"Set", "Caption", "Pictures", "Music", "captions", "effects", "intervals"};

}  // namespace

// The 6 is the length of "saver/", so a file a.jpg unpacked there is shown as "a.jpg (in the
// opened saver)". Other paths are shown unchanged.
std::string MakerProject::ShownPath(const std::string& path) const {
  if (!workFolder_ || !path.starts_with(workFolder_->Path() + "saver/")) return path;
  return path.substr(workFolder_->Path().size() + 6) + " (in the opened saver)";
}

// Gathers everything in local variables and moves it into the project only at the end, so a
// failure while reading leaves the open project as it was. Entries that cannot be kept do not stop
// the opening; each adds a line to the returned notes.
std::vector<std::string> MakerProject::Open(const std::string& saverPath) {
  auto folder = std::make_unique<PrivateFolder>();
  const std::string unpacked = folder->Path() + "saver/";
  std::error_code error;
  std::filesystem::create_directory(unpacked, error);
  if (error) throw TMakerError("cannot make a folder in " + folder->Path() + ": " + error.message());
  SaverFileContents saver = ReadSaverFile(saverPath, unpacked);
  const IniDocument& ini = saver.settings;
  std::vector<std::string> notes;
  // Keys of the embedded files taken over so far; whatever is left at the end is reported as not
  // kept.
  std::set<std::string> used;

  std::vector<MakerPicture> pictures;
  for (const std::string& key : ini.ReadSection("Pictures")) {
    const std::string name = KeyToFileName(key);
    // An entry without a readable on/off value counts as switched on.
    if (!ini.ReadBool("Pictures", key, true)) {
      notes.push_back("the picture entry " + name + " is switched off in the saver: not kept");
      continue;
    }
    MakerPicture picture;
    // A trailing slash marks a linked folder, which is used where it lies on this computer and so
    // has no embedded file to look up.
    if (name.ends_with('/')) {
      if (!std::filesystem::is_directory(name, error)) {
        notes.push_back("the linked folder " + name + " is not on this computer: not kept");
        continue;
      }
      picture.path = name;
      picture.linked = true;
      pictures.push_back(std::move(picture));
      continue;
    }
    const auto file = saver.files.find(key);
    if (file == saver.files.end()) {
      notes.push_back("the picture " + name + " is listed but not embedded in the saver: not kept");
      continue;
    }
    used.insert(key);
    picture.path = file->second;
    picture.caption = ini.ReadString("captions", key, "");
    // Intervals and effects are stored under this derived key, whereas the caption above is stored
    // under the picture's full key.
    const std::string own = CaptionKey(key);
    picture.interval = ini.ReadString("intervals", own, "");
    int32_t seconds = 0;
    // An empty interval means none was set and passes without a note. "0", "-5" or "abc" is noted
    // and cleared, but the picture itself stays.
    if (!picture.interval.empty() && (!TryParseInteger(picture.interval, seconds) || seconds <= 0)) {
      notes.push_back("the interval \"" + picture.interval + "\" of " + name + " is no number of seconds: not kept");
      picture.interval.clear();
    }
    try {
      picture.effects = NormalizeEffectList(ini.ReadString("effects", own, ""));
    } catch (const TSettingError& refused) {
      notes.push_back("the transition styles of " + name + ": " + refused.what() + ": not kept");
    }
    pictures.push_back(std::move(picture));
  }

  std::vector<std::string> music;
  for (const std::string& key : ini.ReadSection("Music")) {
    const auto file = saver.files.find(key);
    // One note covers both cases: the track has no embedded file, or it is switched off.
    if (file == saver.files.end() || !ini.ReadBool("Music", key, true)) {
      notes.push_back("the music track " + KeyToFileName(key) + " is not embedded in the saver: not kept");
      continue;
    }
    used.insert(key);
    music.push_back(file->second);
  }

  std::string readme;
  if (const auto file = saver.files.find("readme.txt"); file != saver.files.end()) {
    used.insert(file->first);
    // A read-me that cannot be read becomes an empty text rather than an error.
    readme = ReadFileBytes(file->second).value_or("");
  }
  for (const auto& [key, path] : saver.files)
    if (!used.count(key))
      notes.push_back("the embedded file " + KeyToFileName(key) +
                      " is neither a listed picture, music nor the read-me: not kept");

  std::map<const SettingKey*, std::string> options;
  // The map is keyed by the address of the table's entry, so the loop must bind a reference and
  // not a copy.
  for (const SettingKey& key : SettingKeys()) {
    // Only settings present in the saver are recorded; an absent one gets no entry and no note.
    if (!ini.ValueExists(key.section, key.name)) continue;
    const std::string value = ini.ReadString(key.section, key.name, "");
    try {
      options[&key] = CheckSettingValue(key, value);
    } catch (const TSettingError& refused) {
      notes.push_back(std::string("the setting ") + key.section + "." + key.name + "=" + value + ": " + refused.what() +
                      ": the default is used");
    }
  }
  for (const std::string& section : ini.ReadSections()) {
    if (!kKnownSections.count(section)) {
      notes.push_back("the settings section [" + section + "] is not kept");
      continue;
    }
    // Only these two sections hold named settings. The keys of the other known sections stand for
    // pictures and tracks, so looking them up in the settings table would report each as unknown.
    if (section != "Set" && section != "Caption") continue;
    for (const std::string& name : ini.ReadSection(section))
      if (!FindSettingKey(section, name)) notes.push_back("the setting " + section + "." + name + " is unknown: not kept");
  }

  pictures_ = std::move(pictures);
  music_ = std::move(music);
  readme_ = std::move(readme);
  options_ = std::move(options);
  // The new lists hold paths inside this folder, so the project must keep it for as long as it
  // uses them. The earlier folder is let go only now, after the lists that pointed into it have
  // been replaced.
  workFolder_ = std::move(folder);
  for (MakerChange change : {MakerChange::Pictures, MakerChange::Music, MakerChange::Texts, MakerChange::Options})
    Changed(change);
  // Cleared after the four change notices, so the project ends up unmodified whatever they did to
  // the flag, and before the Saved notice, so that anything reacting to it already finds the flag
  // down.
  dirty_ = false;
  Changed(MakerChange::Saved);
  return notes;
}

}  // namespace tarnix

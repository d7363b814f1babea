#include "package/SaverSetting.h"

#include "package/RunState.h"
#include "package/SettingsTable.h"
#include "platform/FileRoutines.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/PreferenceStore.h"
#include "toolkit/base/ProgramPath.h"

#include <optional>
#include <variant>

namespace tarnix {

const char* const DefaultUseEffects =
    "59,58,70,69,82,83,81,80,84,85,6,5,23,22,7,8,14,15,31,32,113,112,111,110,114,115,116,65,66,76,77,100,"
    "102,101,103,106,107,104,105,67,68,78,79,108,109,86,88,87,89,93,91,92,90,96,97,94,95,98,99,16,17,33,34,"
    "123,124,125,126,60,61,71,72,63,62,73,74,75,64,11,12,28,29,53,54,55,57,24,25,45,44,46,43,117,118,127,"
    "129,128,133,132,131,130,135,134,142,143,144,";

bool MusicUseMediaPlayerForMp3 = false;

namespace {

// The building tool's folder recorded in the default value of a preference key, with its "/"; nothing
// when the key does not exist. A key without a usable default value records an empty folder.
std::optional<std::string> RecordedBuilderFolder(const std::string& keyPath) {
  std::optional<PreferenceKey> key;
  try {
    key = PreferenceKey::Open(keyPath, false);
  } catch (const TPreferenceError&) {
  }
  if (!key) return std::nullopt;
  std::string folder;
  try {
    if (key->ValueExists("")) folder = key->ReadString("");
  } catch (const TPreferenceError&) {
    // A default value of another type records no folder.
  }
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

EffectSet ParseEffectSet(std::string_view text) {
  EffectSet set;
  for (size_t comma; (comma = text.find(',')) != std::string_view::npos; text.remove_prefix(comma + 1)) {
    int32_t style;
    if (TryParseInteger(text.substr(0, comma), style) && style >= 0 && style < int32_t(set.size()))
      set.set(size_t(style));
  }
  return set;
}

void InitPaths() {
  MouseMoveCountdown = 20;
  for (TStringList* list : {&CaptionList, &SaverSetting.PictureList, &SaverSetting.MusicList,
                            &SaverSetting.FlashList, &SaverSetting.VideoList, &SaverSetting.WebList})
    list->clear();
  if (ProgramFile.empty()) ProgramFile = OwnProgramPath();
  ExeFolder = ExtractFilePath(ProgramFile);
  const bool shortName = ExtractFileName(ProgramFile).find('~') != std::string::npos;
  SaverBaseName = FileNameWithoutExt(shortName ? ShellDisplayName(ProgramFile) : ProgramFile);
  if (!PackagePresent) SettingsFilePath = ExeFolder + SaverBaseName + ".002";

  // The saver's own key decides when it exists, whatever it holds; the general key only stands in for it.
  std::optional<std::string> recorded = RecordedBuilderFolder("\\Software\\Qalendor\\" + SaverBaseName);
  if (!recorded) recorded = RecordedBuilderFolder("\\Software\\Qalendor\\TarnixPro");
  BuilderFolder = recorded.value_or("");
  // Without a recorded folder: the shared data of the installation the program belongs to.
  if (BuilderFolder.size() < 3) BuilderFolder = ExeFolder + "../share/tarnix/";

  // The unscrambled copy of a picture goes to the private working folder, where no one else can
  // plant a file or a link; none when that folder was refused.
  TempImageFile = TempFolder.empty() ? "" : TempFolder + "tempimagefile";
  if (!SettingsIni) SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
}

namespace {

// One key of `ini` into SaverSetting; a key `ini` lacks takes its value in `defaults`.
void ReadSettingKey(const IniDocument& ini, const SettingKey& key, const TSaverSetting& defaults) {
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(SaverSetting.*member)>;
        if constexpr (std::is_same_v<T, bool>)
          SaverSetting.*member = ini.ReadBool(key.section, key.name, defaults.*member);
        else if constexpr (std::is_same_v<T, std::string>)
          SaverSetting.*member = ini.ReadString(key.section, key.name, defaults.*member);
        else if constexpr (std::is_same_v<T, EffectSet>)
          SaverSetting.*member = ParseEffectSet(ini.ReadString(key.section, key.name, DefaultUseEffects));
        else  // bytes keep the low 8 bits, colours the 32 bits of the integer read
          SaverSetting.*member = T(ini.ReadInteger(key.section, key.name, int32_t(defaults.*member)));
      },
      key.field);
}

}  // namespace

void ReadSettings() {
  if (!SettingsIni) SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  const IniDocument& ini = *SettingsIni;
  TSaverSetting defaults;
  defaults.Back_Image_Path = BuilderFolder + "background/";
  for (const SettingKey& key : SettingKeys()) ReadSettingKey(ini, key, defaults);
  // Placements outside 1..5 mean no caption (judged on the whole integer, not its low byte).
  const int32_t position = ini.ReadInteger("Caption", "Position", 0);
  SaverSetting.Position = position >= 1 && position <= 5 ? uint8_t(position) : 0;
  MusicUseMediaPlayerForMp3 = SaverSetting.MediaPlayerMp3;
}

void ApplySettingAssignments(const std::vector<SettingAssignment>& assignments) {
  // The values are checked already; read through an INI of their own, they take the settings
  // file's forms exactly.
  IniDocument given;
  for (const SettingAssignment& set : assignments) given.WriteString(set.key->section, set.key->name, set.value);
  for (const SettingAssignment& set : assignments) ReadSettingKey(given, *set.key, SaverSetting);
  MusicUseMediaPlayerForMp3 = SaverSetting.MediaPlayerMp3;
}

void WriteSettings() {
  try {
    if (!SettingsIni) SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
    IniDocument& ini = *SettingsIni;
    for (const SettingKey& key : SettingKeys()) {
      if (!key.writtenBack) continue;
      std::visit(
          [&](auto member) {
            using T = std::remove_reference_t<decltype(SaverSetting.*member)>;
            if constexpr (std::is_same_v<T, bool>) ini.WriteBool(key.section, key.name, SaverSetting.*member);
            else if constexpr (std::is_same_v<T, EffectSet>) return;  // never written back
            else if constexpr (std::is_same_v<T, std::string>)
              ini.WriteString(key.section, key.name, SaverSetting.*member);
            else ini.WriteInteger(key.section, key.name, int32_t(SaverSetting.*member));
          },
          key.field);
    }
    ini.UpdateFile();
  } catch (...) {
    // A settings file that cannot be written (read-only, folder gone) is left as it was.
  }
}

bool NoExitCondition() {
  return !SaverSetting.MouseMove && !SaverSetting.MousePress && !SaverSetting.KeyboardPress &&
         !SaverSetting.OnlyEscKeyExit;
}

}  // namespace tarnix

#include "package/SaverSetting.h"

#include "package/RunState.h"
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

// One row per key of the settings file. The default of each key is the field's value in a fresh record.
struct Key {
  const char* section;
  const char* name;
  std::variant<bool TSaverSetting::*, uint8_t TSaverSetting::*, int32_t TSaverSetting::*,
               TColor TSaverSetting::*, std::string TSaverSetting::*>
      field;
  bool writtenBack;
};

using S = TSaverSetting;
const Key kKeys[] = {
    {"Set", "ImageSize", &S::ImageSize, true},
    {"Set", "AllowReverseTransition", &S::AllowReverseTransition, true},
    {"Set", "ClearOldImage", &S::ClearOldImage, true},
    {"Set", "ImageInterval", &S::ImageInterval, true},
    {"Set", "BackgroundColor", &S::BackgroundColor, true},
    {"Set", "PicturePath", &S::PicturePath, true},
    {"Set", "PlayMusic", &S::PlayMusic, true},
    {"Set", "RandomMusic", &S::RandomMusic, true},
    {"Set", "LoopMusic", &S::LoopMusic, true},
    {"Set", "MusicPath", &S::MusicPath, true},
    {"Set", "EffectSpeed2", &S::EffectSpeed2, true},
    {"Caption", "ForceHide", &S::ForceHide, true},
    {"Caption", "Position", &S::Position, true},
    {"Caption", "X", &S::X, true},
    {"Caption", "Y", &S::Y, true},
    {"Caption", "FontName", &S::FontName, true},
    {"Caption", "FontSize", &S::FontSize, true},
    {"Caption", "FontColor", &S::FontColor, true},
    {"Caption", "FontBold", &S::FontBold, true},
    {"Caption", "FontItalic", &S::FontItalic, true},
    {"Caption", "FontUnderline", &S::FontUnderline, true},
    {"Caption", "FontStrikeout", &S::FontStrikeout, true},
    {"Set", "MouseMove", &S::MouseMove, true},
    {"Set", "MousePress", &S::MousePress, true},
    {"Set", "KeyboardPress", &S::KeyboardPress, true},
    {"Set", "ShowCursor", &S::ShowCursor, true},
    {"Set", "OnlyEscKeyExit", &S::OnlyEscKeyExit, true},
    {"Set", "FlashSize", &S::FlashSize, true},
    {"Set", "FlashQuality", &S::FlashQuality, true},
    {"Set", "FlashColor", &S::FlashColor, true},
    {"Set", "FlashMute", &S::FlashMute, true},
    {"Set", "FlashStopTime", &S::FlashStopTime, true},
    {"Set", "FlashDownloadTime", &S::FlashDownloadTime, true},
    {"Set", "FlashPreview", &S::FlashPreview, true},
    {"Set", "VideoSize", &S::VideoSize, true},
    {"Set", "VideoMute", &S::VideoMute, true},
    {"Set", "VideoDownloadTime", &S::VideoDownloadTime, true},
    {"Set", "VideoShowStatus", &S::VideoShowStatus, true},
    {"Set", "VideoPreview", &S::VideoPreview, true},
    {"Set", "WebImage", &S::WebImage, true},
    {"Set", "WebSound", &S::WebSound, true},
    {"Set", "WebVideo", &S::WebVideo, true},
    {"Set", "WebScript", &S::WebScript, true},
    {"Set", "WebActiveX", &S::WebActiveX, true},
    {"Set", "WebOffline", &S::WebOffline, true},
    {"Set", "WebOnline", &S::WebOnline, true},
    {"Set", "WebHideScrollBar", &S::WebHideScrollBar, true},
    {"Set", "WebFlatBorder", &S::WebFlatBorder, true},
    {"Set", "WebStopPopup", &S::WebStopPopup, true},
    {"Set", "WebInterval", &S::WebInterval, true},
    {"Set", "WebMaxInterval", &S::WebMaxInterval, true},
    {"Set", "WebShowStatus", &S::WebShowStatus, true},
    {"Set", "WebLastPage", &S::WebLastPage, true},
    {"Set", "ScrName", &S::ScrName, true},
    {"Set", "RandomPosition", &S::RandomPosition, true},
    {"Set", "BuildName", &S::BuildName, true},
    {"Set", "BuildAuthor", &S::BuildAuthor, true},
    {"Set", "BuildWebsite", &S::BuildWebsite, true},
    {"Set", "BuildEmail", &S::BuildEmail, true},
    {"Set", "IconFile", &S::IconFile, true},
    {"Set", "ImageEncrypt", &S::ImageEncrypt, true},
    {"Set", "HideTarnixText", &S::HideTarnixText, true},
    {"Set", "Build_NotCreateIcons", &S::Build_NotCreateIcons, true},
    {"Set", "Build_DisableSetupPrompt", &S::Build_DisableSetupPrompt, true},
    {"Set", "NoUserSetting", &S::NoUserSetting, true},
    {"Set", "Back_Mode_UseColor", &S::Back_Mode_UseColor, true},
    {"Set", "Back_Image_UseTiled", &S::Back_Image_UseTiled, true},
    {"Set", "Back_Image_Filename", &S::Back_Image_Filename, true},
    {"Set", "Back_Image_Path", &S::Back_Image_Path, true},
    {"Set", "Author", &S::Author, false},
    {"Set", "Website", &S::Website, false},
    {"Set", "ScrEmail", &S::ScrEmail, false},
    {"Set", "MediaPlayerMp3", &S::MediaPlayerMp3, true},
    {"Set", "TransparentMode", &S::TransparentMode, true},
    {"Set", "TransparentModeColor", &S::TransparentModeColor, true},
    {"Set", "ShowSplash", &S::ShowSplash, true},
    {"Set", "SplashImage", &S::SplashImage, true},
    {"Set", "ImageSameMonitor", &S::ImageSameMonitor, true},
    {"Set", "FlashSameMonitor", &S::FlashSameMonitor, true},
    {"Set", "VideoSameMonitor", &S::VideoSameMonitor, true},
    {"Set", "WebSameMonitor", &S::WebSameMonitor, true},
    {"Set", "ImageSequence", &S::ImageSequence, true},
    {"Set", "FlashSequence", &S::FlashSequence, true},
    {"Set", "VideoSequence", &S::VideoSequence, true},
    {"Set", "WebSequence", &S::WebSequence, true},
    {"Set", "Build_UseBanner", &S::Build_UseBanner, false},
    {"Set", "Build_HideTitle", &S::Build_HideTitle, false},
    {"Set", "Build_BannerTips", &S::Build_BannerTips, false},
    {"Set", "Build_BannerURL", &S::Build_BannerURL, false},
    {"Set", "Build_BannerImage", &S::Build_BannerImage, false},
    {"Set", "Build_UseStaticPreview", &S::Build_UseStaticPreview, false},
    {"Set", "Build_StaticImage", &S::Build_StaticImage, false},
    {"Set", "Build_ShowInstallLicense", &S::Build_ShowInstallLicense, false},
    {"Set", "Build_ReadmeText", &S::Build_ReadmeText, true},
    {"Set", "Build_LicenseText", &S::Build_LicenseText, false},
};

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

  TempImageFile = ExeFolder + "tempimagefile";
  if (!SettingsIni) SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
}

void ReadSettings() {
  if (!SettingsIni) SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  const IniDocument& ini = *SettingsIni;
  TSaverSetting defaults;
  defaults.Back_Image_Path = BuilderFolder + "background/";
  for (const Key& key : kKeys) {
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(SaverSetting.*member)>;
          if constexpr (std::is_same_v<T, bool>)
            SaverSetting.*member = ini.ReadBool(key.section, key.name, defaults.*member);
          else if constexpr (std::is_same_v<T, std::string>)
            SaverSetting.*member = ini.ReadString(key.section, key.name, defaults.*member);
          else  // bytes keep the low 8 bits, colours the 32 bits of the integer read
            SaverSetting.*member = T(ini.ReadInteger(key.section, key.name, int32_t(defaults.*member)));
        },
        key.field);
  }
  SaverSetting.UseEffects = ParseEffectSet(ini.ReadString("set", "useeffects", DefaultUseEffects));
  // Placements outside 1..5 mean no caption (judged on the whole integer, not its low byte).
  const int32_t position = ini.ReadInteger("Caption", "Position", 0);
  SaverSetting.Position = position >= 1 && position <= 5 ? uint8_t(position) : 0;
  MusicUseMediaPlayerForMp3 = SaverSetting.MediaPlayerMp3;
}

void WriteSettings() {
  try {
    if (!SettingsIni) SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
    IniDocument& ini = *SettingsIni;
    for (const Key& key : kKeys) {
      if (!key.writtenBack) continue;
      std::visit(
          [&](auto member) {
            using T = std::remove_reference_t<decltype(SaverSetting.*member)>;
            if constexpr (std::is_same_v<T, bool>) ini.WriteBool(key.section, key.name, SaverSetting.*member);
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

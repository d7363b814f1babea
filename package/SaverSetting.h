#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/Geometry.h"

namespace tarnix {

// A set of transition style numbers 0..175; bit n stands for style n, 0 for no transition.
using EffectSet = std::bitset<176>;
// The styles the show draws are 1..kLastShowStyle.
inline constexpr int32_t kLastShowStyle = 172;

// Ordered string list that allows duplicates, as the media lists need.
using TStringList = std::vector<std::string>;

// Reads an effect list such as "5,12,40,": numbers 0..175 each followed by a comma are taken; other
// numbers and pieces that are not numbers are skipped; a last piece without a comma is ignored.
EffectSet ParseEffectSet(std::string_view text);

// Every saver setting, in the order of the settings file's keys. Sections "Set" and "Caption".
struct TSaverSetting {
  TStringList PictureList;
  uint8_t ImageSize = 0;
  bool BackdropBlur = false;  // a blurred copy of the picture around it
  bool PanZoom = false;       // slow motion and zoom while a picture rests
  bool AllowReverseTransition = false;
  bool ClearOldImage = false;
  int32_t ImageInterval = 3;
  TColor BackgroundColor = 0;
  std::string PicturePath;
  TStringList MusicList;
  bool PlayMusic = true;
  bool RandomMusic = false;
  bool LoopMusic = true;
  std::string MusicPath;
  int32_t EffectSpeed2 = 3;
  EffectSet UseEffects;  // "useeffects"; set to the default list by ReadSettings
  bool ForceHide = false;
  uint8_t Position = 0;
  int32_t X = 10;
  int32_t Y = 10;
  std::string FontName = "MS Sans Serif";
  int32_t FontSize = 9;
  TColor FontColor = 16777215;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikeout = false;
  bool CaptionOutline = false;  // a thin edge around the caption's letters
  uint8_t CaptionSource = 0;    // 0 usual caption, 1 date taken, 2 the photo's own title
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
  bool KeyControl = false;  // Right, Left and Space step through the show
  TStringList FlashList;
  int32_t FlashSize = 0;
  int32_t FlashQuality = 1;
  int32_t FlashColor = 0;
  bool FlashMute = false;
  int32_t FlashStopTime = 10;
  int32_t FlashDownloadTime = 20;
  bool FlashPreview = true;
  TStringList VideoList;
  int32_t VideoSize = 0;
  bool VideoMute = false;
  int32_t VideoDownloadTime = 20;
  bool VideoShowStatus = true;
  bool VideoPreview = false;
  TStringList WebList;
  bool WebImage = true;
  bool WebSound = true;
  bool WebVideo = true;
  bool WebScript = true;
  bool WebActiveX = true;
  bool WebOffline = false;
  bool WebOnline = false;
  bool WebHideScrollBar = true;
  bool WebFlatBorder = true;
  bool WebStopPopup = true;
  int32_t WebInterval = 10;
  int32_t WebMaxInterval = 20;
  bool WebShowStatus = true;
  bool WebLastPage = false;
  std::string ScrName = "Screensaver Setting";
  bool RandomPosition = false;
  std::string BuildName;
  std::string BuildAuthor;
  std::string BuildWebsite;
  std::string BuildEmail;
  std::string IconFile;
  bool ImageEncrypt = false;
  bool HideTarnixText = false;
  bool Build_NotCreateIcons = false;
  bool Build_DisableSetupPrompt = false;
  bool NoUserSetting = false;
  bool Back_Mode_UseColor = true;
  bool Back_Image_UseTiled = true;
  std::string Back_Image_Filename;
  std::string Back_Image_Path;  // default BuilderFolder + "background/"
  std::string Author;
  std::string Website;
  std::string ScrEmail;
  bool MediaPlayerMp3 = false;
  bool TransparentMode = false;
  TColor TransparentModeColor = 0;
  bool ShowSplash = false;
  std::string SplashImage;
  bool ImageSameMonitor = true;
  bool FlashSameMonitor = true;
  bool VideoSameMonitor = true;
  bool WebSameMonitor = true;
  uint8_t ImageSequence = 1;
  uint8_t FlashSequence = 0;
  uint8_t VideoSequence = 0;
  uint8_t WebSequence = 0;
  bool Build_UseBanner = false;
  bool Build_HideTitle = false;
  std::string Build_BannerTips;
  std::string Build_BannerURL;
  std::string Build_BannerImage = "tarnixbanner.jpg";
  bool Build_UseStaticPreview = false;
  std::string Build_StaticImage;
  bool Build_ShowInstallLicense = false;
  std::string Build_ReadmeText;
  std::string Build_LicenseText;
};

// The default of "useeffects": 105 styles.
extern const char* const DefaultUseEffects;

// Start-up: sets the mouse-move allowance, clears the lists, fixes ExeFolder, SaverBaseName,
// SettingsFilePath (without a package), BuilderFolder and TempImageFile, and opens SettingsIni over
// SettingsFilePath when it is not open yet.
void InitPaths();
// Fills every field of SaverSetting from SettingsIni, each key with its default.
void ReadSettings();
struct SettingAssignment;
// Lays checked "[SECTION.]KEY=VALUE" settings of a command line over SaverSetting, after the settings
// file and the user's preferences.
void ApplySettingAssignments(const std::vector<SettingAssignment>& assignments);
// Writes the keys that the settings dialog may change back into SettingsIni and saves the whole file.
// Never reports an error.
void WriteSettings();

// True when none of "MouseMove", "MousePress", "KeyboardPress" and "OnlyEscKeyExit" is set.
bool NoExitCondition();

// The music unit's media-player switch, handed over when "MediaPlayerMp3" is read.
extern bool MusicUseMediaPlayerForMp3;

}  // namespace tarnix

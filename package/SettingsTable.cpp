/*
 * Ties each INI section and key to a member of TSaverSetting in one constant table and derives the
 * rest from its rows: value type, allowed range, default text and lookup. A command-line setting
 * enters at ParseSettingAssignment, which splits it, finds its row and lets CheckSettingValue
 * judge the value by the row's type. The result points into the table, so it needs no cleanup.
 * Input that fails leaves as a TSettingError whose message tells the user what was expected.
 */
#include "package/SettingsTable.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "toolkit/base/IntegerText.h"
#include "toolkit/base/TextCase.h"

namespace tarnix {
namespace {

using S = TSaverSetting;

// Help texts shared by many rows. They do not change how a row is treated: its values are still
// checked by type and range.
constexpr const char* kFlash = "setting of the sibling saver kind \"flash\"; read and kept";
constexpr const char* kVideo = "setting of the sibling saver kind \"video\"; read and kept";
constexpr const char* kWeb = "setting of the sibling saver kind \"web\"; read and kept";
constexpr const char* kKept = "kept; no effect";

// A new option is one new row here and one field of TSaverSetting.
const SettingKey kKeys[] = {
    {"Set", "ImageSize", &S::ImageSize,
     "how a picture is fitted: 0 shrink a larger picture to fit, keeping proportions; 1 original size, "
     "larger pictures cropped around the centre; 2 every picture scaled to fit, keeping proportions; 3 every "
     "picture scaled to cover the whole screen, keeping proportions, cropped around the centre",
     {0, 3}},
    {"Set", "BackdropBlur", &S::BackdropBlur,
     "fill the area around a fitted picture with a blurred, darkened copy of the same picture instead of the "
     "background colour or picture"},
    {"Set", "PanZoom", &S::PanZoom,
     "slowly move and zoom each picture while it rests, between 100 % and 115 %; the caption stays still and the "
     "next transition starts from the moving picture"},
    {"Set", "AllowReverseTransition", &S::AllowReverseTransition, kKept},
    {"Set", "ClearOldImage", &S::ClearOldImage, "clear the shown picture before each transition"},
    {"Set", "ImageInterval", &S::ImageInterval,
     "seconds from one picture to the next; 0: the first picture stays",
     {0, std::numeric_limits<int32_t>::max()}},
    {"Set", "BackgroundColor", &S::BackgroundColor, "background colour of the show"},
    {"Set", "PicturePath", &S::PicturePath, kKept},
    {"Set", "PlayMusic", &S::PlayMusic, "play the background music"},
    {"Set", "RandomMusic", &S::RandomMusic, "pick the tracks at random"},
    {"Set", "LoopMusic", &S::LoopMusic, "start the music list again after the last track"},
    {"Set", "MusicPath", &S::MusicPath, kKept},
    {"Set", "EffectSpeed2", &S::EffectSpeed2, "transition speed, 1 (fastest) to 5 (slowest)", {1, 5}},
    {"Set", "useeffects", &S::UseEffects,
     "the transition styles the show picks from, each number followed by a comma; empty: pictures change "
     "without a transition", {}, false},
    {"Caption", "ForceHide", &S::ForceHide, "never draw captions"},
    {"Caption", "Position", &S::Position,
     "caption placement: 0 none, 1 below the picture, 2 above it, 3 bottom of the screen, 4 top of the "
     "screen, 5 at X, Y",
     {0, 5}},
    {"Caption", "X", &S::X, "caption position for placement 5, in pixels from the left"},
    {"Caption", "Y", &S::Y, "caption position for placement 5, in pixels from the top"},
    {"Caption", "FontName", &S::FontName, "caption font family"},
    {"Caption", "FontSize", &S::FontSize, "caption font size in points"},
    {"Caption", "FontColor", &S::FontColor, "caption colour"},
    {"Caption", "FontBold", &S::FontBold, "bold captions"},
    {"Caption", "FontItalic", &S::FontItalic, "italic captions"},
    {"Caption", "FontUnderline", &S::FontUnderline, "underlined captions"},
    {"Caption", "FontStrikeout", &S::FontStrikeout, "struck-out captions"},
    {"Caption", "CaptionOutline", &S::CaptionOutline,
     "edge the caption's letters with a thin dark line (a light one around dark letters)"},
    {"Caption", "CaptionSource", &S::CaptionSource,
     "where a caption comes from when the captions section does not name the picture: 0 the picture's file name "
     "without extension; 1 the day the photograph was taken (EXIF), as the user's locale writes a date; 2 the "
     "photograph's own title or description (EXIF); a photograph without them gets its file name",
     {0, 2}},
    {"Set", "MouseMove", &S::MouseMove, "end the show when the mouse moves"},
    {"Set", "MousePress", &S::MousePress, "end the show on a mouse button"},
    {"Set", "KeyboardPress", &S::KeyboardPress, "end the show on a key"},
    {"Set", "ShowCursor", &S::ShowCursor, "show the mouse cursor and ignore mouse events"},
    {"Set", "OnlyEscKeyExit", &S::OnlyEscKeyExit, "end the show only on the Esc key"},
    {"Set", "KeyControl", &S::KeyControl,
     "Right and Left show the next and the previous picture at once, Space pauses and resumes; Esc always ends "
     "the show, and other keys follow the exit settings"},
    {"Set", "FlashSize", &S::FlashSize, kFlash},
    {"Set", "FlashQuality", &S::FlashQuality, kFlash},
    {"Set", "FlashColor", &S::FlashColor, kFlash},
    {"Set", "FlashMute", &S::FlashMute, kFlash},
    {"Set", "FlashStopTime", &S::FlashStopTime, kFlash},
    {"Set", "FlashDownloadTime", &S::FlashDownloadTime, kFlash},
    {"Set", "FlashPreview", &S::FlashPreview, kFlash},
    {"Set", "VideoSize", &S::VideoSize, kVideo},
    {"Set", "VideoMute", &S::VideoMute, kVideo},
    {"Set", "VideoDownloadTime", &S::VideoDownloadTime, kVideo},
    {"Set", "VideoShowStatus", &S::VideoShowStatus, kVideo},
    {"Set", "VideoPreview", &S::VideoPreview, kVideo},
    {"Set", "WebImage", &S::WebImage, kWeb},
    {"Set", "WebSound", &S::WebSound, kWeb},
    {"Set", "WebVideo", &S::WebVideo, kWeb},
    {"Set", "WebScript", &S::WebScript, kWeb},
    {"Set", "WebActiveX", &S::WebActiveX, kWeb},
    {"Set", "WebOffline", &S::WebOffline, kWeb},
    {"Set", "WebOnline", &S::WebOnline, kWeb},
    {"Set", "WebHideScrollBar", &S::WebHideScrollBar, kWeb},
    {"Set", "WebFlatBorder", &S::WebFlatBorder, kWeb},
    {"Set", "WebStopPopup", &S::WebStopPopup, kWeb},
    {"Set", "WebInterval", &S::WebInterval, kWeb},
    {"Set", "WebMaxInterval", &S::WebMaxInterval, kWeb},
    {"Set", "WebShowStatus", &S::WebShowStatus, kWeb},
    {"Set", "WebLastPage", &S::WebLastPage, kWeb},
    {"Set", "ScrName", &S::ScrName, "the saver's title in the settings dialog"},
    {"Set", "RandomPosition", &S::RandomPosition, "place each picture at a random position"},
    {"Set", "BuildName", &S::BuildName, kKept},
    {"Set", "BuildAuthor", &S::BuildAuthor, kKept},
    {"Set", "BuildWebsite", &S::BuildWebsite, kKept},
    {"Set", "BuildEmail", &S::BuildEmail, kKept},
    {"Set", "IconFile", &S::IconFile, kKept},
    {"Set", "ImageEncrypt", &S::ImageEncrypt,
     "pictures are stored scrambled; honoured only by a runtime without a package"},
    {"Set", "HideTarnixText", &S::HideTarnixText, "hide the \"Powered by\" line of the settings dialog"},
    {"Set", "Build_NotCreateIcons", &S::Build_NotCreateIcons, kKept},
    {"Set", "Build_DisableSetupPrompt", &S::Build_DisableSetupPrompt, kKept},
    {"Set", "NoUserSetting", &S::NoUserSetting, "hide the option pages of the settings dialog"},
    {"Set", "Back_Mode_UseColor", &S::Back_Mode_UseColor,
     "plain background colour; 0: the background picture Back_Image_Filename"},
    {"Set", "Back_Image_UseTiled", &S::Back_Image_UseTiled, "tile the background picture; 0: stretch it"},
    {"Set", "Back_Image_Filename", &S::Back_Image_Filename, "the background picture"},
    {"Set", "Back_Image_Path", &S::Back_Image_Path,
     "kept; no effect (default: the folder \"background\" of the builder folder)"},
    {"Set", "Author", &S::Author, "author name shown in the settings dialog", {}, false},
    {"Set", "Website", &S::Website, "author web address shown in the settings dialog", {}, false},
    {"Set", "ScrEmail", &S::ScrEmail, "author e-mail address shown in the settings dialog", {}, false},
    {"Set", "MediaPlayerMp3", &S::MediaPlayerMp3,
     "play MP3 files through the media engine that plays the other formats instead of the decoder library"},
    {"Set", "TransparentMode", &S::TransparentMode, "draw the composed picture with one colour transparent"},
    {"Set", "TransparentModeColor", &S::TransparentModeColor, "that transparent colour"},
    {"Set", "ShowSplash", &S::ShowSplash, "show a splash picture before the first picture"},
    {"Set", "SplashImage", &S::SplashImage, "the splash picture"},
    {"Set", "ImageSameMonitor", &S::ImageSameMonitor,
     "1: the show fills one monitor and the others repeat it; 0: one window spans all monitors"},
    {"Set", "FlashSameMonitor", &S::FlashSameMonitor, kFlash},
    {"Set", "VideoSameMonitor", &S::VideoSameMonitor, kVideo},
    {"Set", "WebSameMonitor", &S::WebSameMonitor, kWeb},
    {"Set", "ImageSequence", &S::ImageSequence,
     "picture order: 0 in order, 1 shuffle (a random picture each time), 2 intelligent random (every "
     "picture once before any repeats)",
     {0, 2}},
    {"Set", "FlashSequence", &S::FlashSequence, kFlash},
    {"Set", "VideoSequence", &S::VideoSequence, kVideo},
    {"Set", "WebSequence", &S::WebSequence, kWeb},
    {"Set", "Build_UseBanner", &S::Build_UseBanner, "show a banner picture in the settings dialog", {}, false},
    {"Set", "Build_HideTitle", &S::Build_HideTitle, "the banner is brought in front of the dialog's title", {},
     false},
    {"Set", "Build_BannerTips", &S::Build_BannerTips, "hint text of the banner", {}, false},
    {"Set", "Build_BannerURL", &S::Build_BannerURL, "address opened when the banner is clicked", {}, false},
    {"Set", "Build_BannerImage", &S::Build_BannerImage, "the banner picture", {}, false},
    {"Set", "Build_UseStaticPreview", &S::Build_UseStaticPreview,
     "the preview shows one still picture instead of the show", {}, false},
    {"Set", "Build_StaticImage", &S::Build_StaticImage, "the picture of the still preview", {}, false},
    {"Set", "Build_ShowInstallLicense", &S::Build_ShowInstallLicense, kKept, {}, false},
    {"Set", "Build_ReadmeText", &S::Build_ReadmeText, kKept},
    {"Set", "Build_LicenseText", &S::Build_LicenseText, kKept, {}, false},
};

// The valid sections follow from the rows, so a row in a new section makes that section known. The
// error text in ParseSettingAssignment names the sections by hand and has to be extended with it.
bool IsSection(std::string_view section) {
  return std::any_of(std::begin(kKeys), std::end(kKeys),
                     [&](const SettingKey& key) { return SameText(key.section, section); });
}

// Edits (insertions, deletions, substitutions) from `a` to `b`, letter case aside.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the edit table is kept and overwritten for each letter of x; row[j] is the cost of
  // turning the letters of x read so far into the first j letters of y.
  const std::string x = LowerCase(a), y = LowerCase(b);
  std::vector<size_t> row(y.size() + 1);
  // From an empty x, the first j letters of y take j insertions.
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    // The cell up and to the left is overwritten before it is needed, so it is carried along in a
    // variable.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t above = row[j];
      // The three choices are deleting x[i - 1] (row[j], still the previous row's value),
      // inserting y[j - 1] (row[j - 1], already this row's value), and keeping or replacing the
      // letter (diagonal). "FontSise" against "FontSize" costs 1, for the one replaced letter.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

// "SECTION.KEY" of the known keys closest to `name`, at most three, or nothing when none is close.
std::string NearestKeys(std::string_view name) {
  std::vector<std::pair<size_t, const SettingKey*>> near;
  // Longer names may differ by more: up to eight letters allow 2 edits, nine allow 3, and the
  // fourteen of "ImageIntervall" allow 4.
  const size_t allowed = std::max<size_t>(2, name.size() / 3);
  for (const SettingKey& key : kKeys) {
    // Only the key name is compared, whatever its section, which is why each suggestion is printed
    // with its section.
    const size_t distance = EditDistance(name, key.name);
    if (distance <= allowed) near.emplace_back(distance, &key);
  }
  // The stable sort keeps keys of equal distance in table order, so the same typing error brings
  // the same suggestions.
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (size_t i = 0; i < near.size() && i < 3; ++i)
    text += (i ? ", " : "") + std::string(near[i].second->section) + "." + near[i].second->name;
  return text;
}

// For messages only: a quotation mark inside the text is not escaped.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  return quoted += '"';
}

std::string RangeText(SettingKey::Range range) {
  // An upper bound at the largest int32_t counts as no bound: ImageInterval reads "0 or more",
  // ImageSize "from 0 to 3".
  if (range.high == std::numeric_limits<int32_t>::max()) return std::to_string(range.low) + " or more";
  return "from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

}  // namespace

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// a type is added. The empty string is left for values outside the enumeration.
const char* SettingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Boolean: return "boolean";
    case SettingType::Byte: return "byte";
    case SettingType::Integer: return "integer";
    case SettingType::Colour: return "colour";
    case SettingType::Text: return "text";
    case SettingType::EffectList: return "effect list";
  }
  return "";
}

// The type follows from the kind of member pointer the row holds, so a row cannot disagree with
// its field. An alternative added to the variant needs its entry at the same place in kTypes;
// otherwise the index names a wrong type or runs past the array.
SettingType SettingKey::Type() const {
  // The order of the field's alternatives.
  constexpr SettingType kTypes[] = {SettingType::Boolean, SettingType::Byte, SettingType::Integer,
                                    SettingType::Colour, SettingType::Text, SettingType::EffectList};
  // The declared type decides, not the key's name: FlashColor is an int32_t member, so it is an
  // Integer and takes that type's whole range.
  return kTypes[field.index()];
}

SettingKey::Range SettingKey::Allowed() const {
  // {0, 0} marks a row without a range of its own, so a row cannot use it to limit a key to the
  // single value 0. Such a row gets the range of its type.
  if (range.low != 0 || range.high != 0) return range;
  switch (Type()) {
    case SettingType::Boolean: return {0, 1};
    case SettingType::Byte: return {0, 255};
    // The upper bound is three full bytes, 16777215, which is also the default of FontColor.
    case SettingType::Colour: return {0, 0xFFFFFF};
    // Text and effect lists end up here too, but CheckSettingValue returns for them before it asks
    // for a range.
    default: return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
}

std::string SettingKey::DefaultText() const {
  // Built once, on the first call; being static, it can be used in the lambda below without a
  // capture. Back_Image_Path is empty here, because its real default depends on BuilderFolder and
  // is put in by ReadSettings.
  static const TSaverSetting defaults;
  // The object is const, so the member's type has to lose its const and reference before it can
  // match the plain types compared below.
  return std::visit(
      [](auto member) -> std::string {
        using T = std::remove_cvref_t<decltype(defaults.*member)>;
        // The effect set of a fresh TSaverSetting is empty, so its text comes from
        // DefaultUseEffects instead. In the last branch a uint8_t is promoted to int, so
        // ImageSequence gives "1" and not a character.
        if constexpr (std::is_same_v<T, std::string>) return defaults.*member;
        else if constexpr (std::is_same_v<T, EffectSet>) return DefaultUseEffects;
        else if constexpr (std::is_same_v<T, bool>) return defaults.*member ? "1" : "0";
        else return std::to_string(defaults.*member);
      },
      field);
}

// The table lives as long as the program, so the span and pointers to its rows stay valid.
// ReadSettings and WriteSettings visit the keys in this order.
std::span<const SettingKey> SettingKeys() { return kKeys; }

// Section and name must both match, and the first such row wins: a second row with the same pair
// would never be found here. The result is null when no row matches.
const SettingKey* FindSettingKey(std::string_view section, std::string_view name) {
  for (const SettingKey& key : kKeys)
    if (SameText(key.section, section) && SameText(key.name, name)) return &key;
  return nullptr;
}

// The strict counterpart of ParseEffectSet: a piece that function would skip is an error here. It
// also ends the last number with a comma, without which ParseEffectSet would ignore it, so "5,12"
// becomes "5,12,". Repeated numbers are kept, and empty text gives an empty list.
std::string NormalizeEffectList(std::string_view text) {
  std::string list;
  std::string_view rest = text;
  // After "5," nothing is left and the loop ends, so a closing comma does not count as an empty
  // last piece.
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    // Without a comma the length is npos, and substr takes everything that is left.
    const std::string_view piece = rest.substr(0, comma);
    int32_t style = -1;
    // The limit has the value of kLastShowStyle and is tighter than the set itself: 173 is refused
    // here, though ParseEffectSet would accept it. The number stands in the message as well, so
    // both change together.
    if (!TryParseInteger(piece, style) || style < 0 || style > 172)
      throw TSettingError("effect list " + Quoted(text) + ": " + Quoted(piece) + " is not a style number 0 to 172");
    list += std::to_string(style) + ",";
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return list;
}

// Returns the text to store. Numbers keep the form they were typed in, because
// ApplySettingAssignments writes the text into an IniDocument and reads it back with the settings
// file's own rules; effect lists come back normalized.
std::string CheckSettingValue(const SettingKey& key, std::string_view value) {
  const std::string name = std::string(key.section) + "." + key.name;
  // An INI entry is one line, so this check comes before the split by type and covers free text
  // too. The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
  // it.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    throw TSettingError(name + ": a value must stay on one line");
  switch (key.Type()) {
    case SettingType::Text: return std::string(value);
    case SettingType::EffectList:
      try {
        return NormalizeEffectList(value);
      } catch (const TSettingError& error) {
        // NormalizeEffectList does not know the key, so its name is put in front here:
        // Set.useeffects: effect list "5,200": "200" is not a style number 0 to 172.
        throw TSettingError(name + ": " + error.what());
      }
    default: break;
  }
  const SettingKey::Range allowed = key.Allowed();
  // Booleans get their own wording, since RangeText would say "from 0 to 1".
  const std::string wanted = key.Type() == SettingType::Boolean ? "0 or 1"
                             : key.Type() == SettingType::Colour
                                 ? "a colour $BBGGRR (or decimal) " + RangeText(allowed)
                                 : std::string("an integer ") + RangeText(allowed);
  int32_t number = 0;
  // The number serves only this test; a failed parse ends the condition before the range is looked
  // at. Position=7 under Caption gives: Caption.Position wants an integer from 0 to 5, not "7".
  if (!TryParseInteger(value, number) || number < allowed.low || number > allowed.high)
    throw TSettingError(name + " wants " + wanted + ", not " + Quoted(value));
  return std::string(value);
}

SettingAssignment ParseSettingAssignment(std::string_view text) {
  // The first "=" splits the text, so a value may contain more of them: SplashImage=a=b.jpg sets
  // "a=b.jpg".
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0)
    throw TSettingError(Quoted(text) + ": a setting is written [SECTION.]KEY=VALUE, e.g. ImageInterval=5 or "
                        "Caption.Position=4");
  const std::string_view target = text.substr(0, equals);
  // Only the part before "=" is searched, so a dot in the value, as in SplashImage=a.jpg, does not
  // start a section.
  const size_t dot = target.find('.');
  const std::string_view section = dot == std::string_view::npos ? "Set" : target.substr(0, dot);
  const std::string_view name = dot == std::string_view::npos ? target : target.substr(dot + 1);
  // Tested before the key, so that a misspelled section is reported as such and not as an unknown
  // key.
  if (!IsSection(section))
    throw TSettingError("unknown settings section " + Quoted(section) + " in " + Quoted(text) +
                        ": the sections are Set and Caption");
  const SettingKey* key = FindSettingKey(section, name);
  if (!key) {
    // A known key under the wrong section gets the corrected setting to type. Position=4 is looked
    // up in Set, found in Caption, and answered with "write Caption.Position=4"; the substring
    // starts at the "=" and so brings the value along.
    for (const SettingKey& other : kKeys)
      if (SameText(other.name, name))
        throw TSettingError(Quoted(other.name) + " is a key of section " + Quoted(other.section) + ", not " +
                            Quoted(section) + ": write " + other.section + "." + other.name +
                            std::string(text.substr(equals)));
    // Reached only when no section has the key. ImageIntervl=5 is one insertion away from
    // ImageInterval and is answered with Set.ImageInterval.
    const std::string near = NearestKeys(name);
    throw TSettingError("unknown settings key " + Quoted(name) + " in section " + Quoted(section) +
                        (near.empty() ? std::string("; tarnix-settings(5) lists every key")
                                      : "; nearest known keys: " + near));
  }
  // With nothing after the "=" the value is empty, which text keys accept and useeffects takes as
  // no transitions.
  return {key, CheckSettingValue(*key, text.substr(equals + 1))};
}

}  // namespace tarnix

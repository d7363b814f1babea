/*
 * Carries a user's choices between the global SaverSetting and the user's own key in the
 * preference store. Reading walks one table whose rows pair a stored name with the saver kinds
 * that use it and a small function that puts the number into its field. Writing has its own list
 * of names, covering the shared and the image rows; the flash, video and web values are read here
 * but not written. A name that stands in both places must keep the same spelling and encoding in
 * each. SaverSetting has to be filled before reading, since a value missing from the store leaves
 * its field as it was.
 */
#include "package/UserPreferences.h"

#include <iostream>

#include "package/RunState.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/PreferenceStore.h"

namespace tarnix {
namespace {

// Which saver kinds read a value: one bit per kind 0..3.
constexpr unsigned kAny = 0xF, kImage = 1u << 0, kFlash = 1u << 1, kVideo = 1u << 2, kWeb = 1u << 3;

// One row of the reading table. The functions are lambdas without captures, so they fit a plain
// function pointer and reach the record through S().
struct Preference {
  const char* name;
  // A mask, so a row can serve several kinds: kImage | kWeb is 1 | 8 = 9, which matches kind 0
  // (bit 1) and kind 3 (bit 8).
  unsigned kinds;
  // Receives the number after the check against `top`, and does any narrowing itself. Without that
  // check a CaptionPosition of 261 would be cut to a byte and pass as 5.
  void (*apply)(uint32_t value);
  // Values above `top` mean nothing: they are ignored, said so, and 0 (`zeroMeans`) applies instead.
  uint32_t top = UINT32_MAX;
  // Must be set in each row that lowers `top`, because the warning prints it. With the default
  // `top` no 32-bit value is too large, so the null is never printed.
  const char* zeroMeans = nullptr;
};

TSaverSetting& S() { return SaverSetting; }

// In reading order: the values for every kind first, then those of one kind.
const Preference kPreferences[] = {
    {"MouseMoveExit", kAny, [](uint32_t v) { S().MouseMove = v != 0; }},
    {"MousePressExit", kAny, [](uint32_t v) { S().MousePress = v != 0; }},
    {"KeyboardPressExit", kAny, [](uint32_t v) { S().KeyboardPress = v != 0; }},
    {"ShowCursor", kAny, [](uint32_t v) { S().ShowCursor = v != 0; }},
    {"OnlyEscKeyExit", kAny, [](uint32_t v) { S().OnlyEscKeyExit = v != 0; }},
    {"BackgroundColor", kImage, [](uint32_t v) { S().BackgroundColor = v; }},
    {"ImageInterval", kImage, [](uint32_t v) { S().ImageInterval = int32_t(v); }},
    {"ImageSize", kImage, [](uint32_t v) { S().ImageSize = uint8_t(v); }},
    {"ImageSequence", kImage, [](uint32_t v) { S().ImageSequence = uint8_t(v); }},
    {"EffectSpeed2", kImage, [](uint32_t v) { S().EffectSpeed2 = int32_t(v); }},
    {"PlayMusic", kImage | kWeb, [](uint32_t v) { S().PlayMusic = v != 0; }},
    // Stored as "captions shown", the opposite of the setting.
    {"CaptionForceHide", kImage, [](uint32_t v) { S().ForceHide = v == 0; }},
    // Where the dialog's tick put the captions; 0 for none.
    {"CaptionPosition", kImage, [](uint32_t v) { S().Position = uint8_t(v); }, 5, "no captions"},
    {"BackdropBlur", kImage, [](uint32_t v) { S().BackdropBlur = v != 0; }},
    {"PanZoom", kImage, [](uint32_t v) { S().PanZoom = v != 0; }},
    {"KeyControl", kImage, [](uint32_t v) { S().KeyControl = v != 0; }},
    {"CaptionSource", kImage, [](uint32_t v) { S().CaptionSource = uint8_t(v); }, 2, "the usual caption"},
    {"FlashSequence", kFlash, [](uint32_t v) { S().FlashSequence = uint8_t(v); }},
    {"FlashSize", kFlash, [](uint32_t v) { S().FlashSize = int32_t(v); }},
    {"FlashQuality", kFlash, [](uint32_t v) { S().FlashQuality = int32_t(v); }},
    {"FlashColor", kFlash, [](uint32_t v) { S().FlashColor = int32_t(v); }},
    {"FlashDownloadTime", kFlash, [](uint32_t v) { S().FlashDownloadTime = int32_t(v); }},
    {"FlashMute", kFlash, [](uint32_t v) { S().FlashMute = v != 0; }},
    {"VideoSequence", kVideo, [](uint32_t v) { S().VideoSequence = uint8_t(v); }},
    {"VideoSize", kVideo, [](uint32_t v) { S().VideoSize = int32_t(v); }},
    {"VideoMute", kVideo, [](uint32_t v) { S().VideoMute = v != 0; }},
    {"VideoDownloadTime", kVideo, [](uint32_t v) { S().VideoDownloadTime = int32_t(v); }},
    {"VideoShowStatus", kVideo, [](uint32_t v) { S().VideoShowStatus = v != 0; }},
    {"WebSequence", kWeb, [](uint32_t v) { S().WebSequence = uint8_t(v); }},
    {"WebInterval", kWeb, [](uint32_t v) { S().WebInterval = int32_t(v); }},
    {"WebOffline", kWeb, [](uint32_t v) { S().WebOffline = v != 0; }},
    {"WebOnline", kWeb, [](uint32_t v) { S().WebOnline = v != 0; }},
    {"WebHideScrollBar", kWeb, [](uint32_t v) { S().WebHideScrollBar = v != 0; }},
    {"WebFlatBorder", kWeb, [](uint32_t v) { S().WebFlatBorder = v != 0; }},
    {"WebStopPopup", kWeb, [](uint32_t v) { S().WebStopPopup = v != 0; }},
    {"WebShowStatus", kWeb, [](uint32_t v) { S().WebShowStatus = v != 0; }},
    {"WebLastPage", kWeb, [](uint32_t v) { S().WebLastPage = v != 0; }},
};

}  // namespace

// Built from the program's file name, so copies of a saver under different names keep separate
// choices, and renaming a file makes it start from another key.
std::string UserPreferenceKey() { return "\\Software\\Qalendor\\" + ExtractFileName(ProgramFile); }

void ReadUserPreferences() {
  try {
    // Opened without creating: a user who has stored nothing gets an empty result, and the
    // package's settings stay in force.
    const auto key = PreferenceKey::Open(UserPreferenceKey(), false);
    if (!key) return;
    // The mask keeps the shift within 0 to 3, the bits the table knows; kind 2 gives 4, which is
    // kVideo.
    const unsigned kind = 1u << (SaverKind & 3);
    for (const Preference& p : kPreferences) {
      if ((p.kinds & kind) == 0 || !key->ValueExists(p.name)) continue;
      uint32_t value = key->ReadDword(p.name);
      if (value > p.top) {
        std::cerr << "tarnix: " << DefaultPreferenceFile() << ": ignored " << p.name << " " << value << " of key "
                  << UserPreferenceKey() << ": it must be 0 to " << p.top << "; using 0 (" << p.zeroMeans
                  << "). Choosing again in the settings dialog stores a valid one.\n";
        // The 0 is applied like a stored one, so it replaces the package's setting instead of
        // leaving it in place.
        value = 0;
      }
      p.apply(value);
    }
  } catch (const TPreferenceError& e) {
    // A value of another type ends the reading; what was read before it stands.
    std::cerr << "tarnix: " << DefaultPreferenceFile() << ": " << e.what() << " in key " << UserPreferenceKey()
              << "; the preferences after it are not read. Choosing again in the settings dialog stores them anew.\n";
  }
}

// Returns false without touching the store when no package is present or the key cannot be opened.
// Only the opening is guarded; an error raised while the values are written passes on to the
// caller.
bool WriteUserPreferences() {
  if (!PackagePresent) return false;
  std::optional<PreferenceKey> key;
  try {
    key = PreferenceKey::Open(UserPreferenceKey(), true);
  } catch (const TPreferenceError&) {
    // A store in which the key cannot be created is left alone; the settings file still holds the choices.
  }
  if (!key) return false;
  // Flags go out as 0 or 1 and signed numbers as their 32-bit pattern, which the casts in the
  // reading table turn back. CaptionForceHide is inverted in both directions: ForceHide true is
  // stored as 0, and a 0 read back sets ForceHide to true.
  const TSaverSetting& s = SaverSetting;
  // One rewrite of the store for all the values.
  key->WriteDwords({
      {"MouseMoveExit", s.MouseMove},
      {"MousePressExit", s.MousePress},
      {"KeyboardPressExit", s.KeyboardPress},
      {"ShowCursor", s.ShowCursor},
      {"OnlyEscKeyExit", s.OnlyEscKeyExit},
      {"BackgroundColor", s.BackgroundColor},
      {"ImageInterval", uint32_t(s.ImageInterval)},
      {"ImageSize", s.ImageSize},
      {"ImageSequence", s.ImageSequence},
      {"EffectSpeed2", uint32_t(s.EffectSpeed2)},
      {"PlayMusic", s.PlayMusic},
      {"CaptionForceHide", !s.ForceHide},
      {"CaptionPosition", s.Position},
      {"BackdropBlur", s.BackdropBlur},
      {"PanZoom", s.PanZoom},
      {"KeyControl", s.KeyControl},
      {"CaptionSource", s.CaptionSource},
  });
  return true;
}

}  // namespace tarnix

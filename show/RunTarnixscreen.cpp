#include "show/RunTarnixscreen.h"

#include <algorithm>
#include <cstdio>

#include "package/MediaLists.h"
#include "package/RunState.h"
#include "platform/TextRoutines.h"
#include "show/Form.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/Random.h"

namespace tarnix {

namespace {

constexpr uint32_t kFirstTick = 100;
constexpr int32_t kLastStyle = 172;

struct SpeedRow {
  uint16_t Step, Delay;
};
// "EffectSpeed2" 1..5 to percent per frame and minimum milliseconds per frame.
constexpr SpeedRow kSpeedTable[] = {{10, 1}, {6, 20}, {4, 30}, {2, 30}, {1, 30}};

TTarnixscreen& CreateControl(TForm& owner) {
  return owner.Own(std::make_unique<TTarnixscreen>(owner.Loop(), &owner.Window()));
}

// Invalidates the control and paints its window now.
void RepaintNow(TTarnixscreen& control) {
  control.Invalidate();
  if (Window* parent = control.Parent()) parent->Update();
}

}  // namespace

uint32_t SecondsToInterval(int64_t seconds) {
  return uint32_t(std::clamp<int64_t>(seconds * 1000, 0, UINT32_MAX));
}

TRunTarnixscreen::TRunTarnixscreen(TForm& Owner, bool PreviewMode)
    : ShowControl(CreateControl(Owner)),
      PictureTimer(Owner.Loop(), [this] { TimerTick(); }, kFirstTick, false),
      PreviewMode(PreviewMode) {
  ShowControl.SetColor(0);
  ShowControl.SetAlign(TAlign::alClient);
  ShowControl.SetAutoSize(false);
  ShowControl.SetBgMode(TBackgroundMode::bmNone);
  ShowControl.SetCenter(true);
  ShowControl.SetStretch(false);
  ShowControl.SetStretchFine(false);
  ApplySettings();
  if (PreviewMode) ShowControl.PadToClient = true;
  ShowControl.OnComplete = [this](TCustomTarnixscreen&) { TransitionComplete(); };
  CurrentFile.clear();
  CurrentIndex = -1;
  PictureTimer.SetEnabled(true);
  FirstCycle = true;
}

TRunTarnixscreen::~TRunTarnixscreen() {
  // The control outlives the runner; it must not call back into it.
  ShowControl.OnComplete = nullptr;
}

void TRunTarnixscreen::ApplySettings() {
  const TSaverSetting& s = SaverSetting;
  ShowControl.FitMode = s.ImageSize;
  ShowControl.SetColor(s.BackgroundColor);
  if (s.EffectSpeed2 >= 1 && s.EffectSpeed2 <= 5) {
    ShowControl.SetStep(kSpeedTable[s.EffectSpeed2 - 1].Step);
    ShowControl.SetDelay(kSpeedTable[s.EffectSpeed2 - 1].Delay);
  }
  ShowControl.CaptionPosition = s.Position;
  ShowControl.CaptionX = s.X;
  ShowControl.CaptionY = s.Y;
  Font& font = ShowControl.CaptionFont;
  font.Name = s.FontName;
  font.Size = s.FontSize;
  font.Color = s.FontColor;
  font.Bold = s.FontBold;
  font.Italic = s.FontItalic;
  font.Underline = s.FontUnderline;
  font.StrikeOut = s.FontStrikeout;

  ShowControl.BackdropMode = 0;
  std::string backdrop = s.Back_Image_Filename;
  if (!PreviewMode && !s.Back_Mode_UseColor && ResolveMediaPath(backdrop)) {
    SaverSetting.Back_Image_Filename = backdrop;
    try {
      if (!ShowControl.BackdropPicture) ShowControl.BackdropPicture = std::make_unique<Picture>();
      LoadPictureFile(ShowControl, *ShowControl.BackdropPicture, backdrop);
      ShowControl.BackdropMode = s.Back_Image_UseTiled ? 1 : 2;
    } catch (...) {
      ShowControl.BackdropMode = 0;
    }
  }
  ShowControl.Transparent = s.TransparentMode;
  ShowControl.TransparentColor = s.TransparentModeColor;
}

bool TRunTarnixscreen::SplashPending() {
  if (!FirstCycle || !SaverSetting.ShowSplash) return false;
  return ResolveMediaPath(SaverSetting.SplashImage);
}

void TRunTarnixscreen::TimerTick() {
  PictureTimer.SetEnabled(false);
  PictureTimer.SetInterval(SecondsToInterval(SaverSetting.ImageInterval));
  SelectPicture();
  StartTransition();
}

void TRunTarnixscreen::SelectPicture() {
  try {
    if (SplashPending()) {
      ShowControl.LoadPicture(SaverSetting.SplashImage);
    } else {
      const TStringList& list = SaverSetting.PictureList;
      const int32_t n = int32_t(list.size());
      if (n >= 1) {
        int32_t i;
        if (SaverSetting.ImageSequence == 1) {
          i = Random(n);
          for (int redraws = 0; i == CurrentIndex && n >= 2 && redraws < 300; ++redraws) i = Random(n);
        } else {
          i = CurrentIndex < n - 1 ? CurrentIndex + 1 : 0;
        }
        CurrentIndex = i;
        CurrentFile = list[size_t(i)];
      }
    }
    if (ResolveMediaPath(CurrentFile)) {
      UpdateCaptionText();
      if (SaverSetting.ImageEncrypt && !PackagePresent)
        LoadScrambledPicture(CurrentFile);
      else
        ShowControl.LoadPicture(CurrentFile);
    }
  } catch (...) {
  }
}

void TRunTarnixscreen::UpdateCaptionText() {
  ShowControl.CaptionText.clear();
  const TSaverSetting& s = SaverSetting;
  if (s.ForceHide || s.Position == 0 || PreviewMode) return;
  const std::string key = ExtractFileName(CurrentFile);
  if (SettingsIni && SettingsIni->ValueExists("captions", key))
    ShowControl.CaptionText = SettingsIni->ReadString("captions", key, "");
  else
    ShowControl.CaptionText = FileNameWithoutExt(CurrentFile);
  if (!ShowControl.CaptionText.empty()) ShowControl.Invalidate();
}

void TRunTarnixscreen::LoadScrambledPicture(const std::string& File) {
  const std::string plain = TempImageFile + ExtractFileExt(File);
  UnscrambleToFile(File, plain);
  ShowControl.LoadPicture(plain);
  std::remove(plain.c_str());
}

void TRunTarnixscreen::StartTransition() {
  if (SaverSetting.PictureList.empty()) return;
  try {
    if (ShowControl.Busy()) ShowControl.Stop();
    if (SplashPending()) {
      ShowControl.Clear();
      RepaintNow(ShowControl);
      ShowControl.SetStyle(0);
      ShowControl.SetReverse(false);
    } else {
      const std::string key = CaptionKey(CurrentFile);
      const EffectSet effects = SettingsIni && SettingsIni->ValueExists("effects", key)
                                    ? ParseEffectSet(SettingsIni->ReadString("effects", key, ""))
                                    : SaverSetting.UseEffects;
      // Only numbers 1..172 can be drawn; a set without any of them means no animation.
      bool drawable = false;
      for (int32_t s = 1; s <= kLastStyle && !drawable; ++s) drawable = effects.test(size_t(s));
      int32_t style = 0;
      if (drawable) {
        do style = Random(kLastStyle) + 1;
        while (!effects.test(size_t(style)));
      }
      if (SettingsIni && SettingsIni->ValueExists("intervals", key)) {
        int32_t seconds = 0;
        const bool number = TryParseInteger(SettingsIni->ReadString("intervals", key, ""), seconds);
        PictureTimer.SetInterval(SecondsToInterval(number ? seconds : SaverSetting.ImageInterval));
      }
      ShowControl.RandomPosition = SaverSetting.RandomPosition;
      ShowControl.SetStyle(TShowStyle(style));
      if (SaverSetting.ClearOldImage) {
        ShowControl.Clear();
        RepaintNow(ShowControl);
      }
    }
    ShowControl.Execute();
  } catch (...) {
  }
  FirstCycle = false;
  // Until some picture could be shown, nothing completes and re-arms the timer: try the next
  // entry soon, until every entry of the list has been tried (random draws may repeat some),
  // instead of staying on the background for good.
  if (!ShowControl.Picture().HasGraphic() && !ShowControl.Busy()) {
    if (CurrentIndex >= 0) unusableTried_.insert(CurrentIndex);
    if (unusableTried_.size() < SaverSetting.PictureList.size()) {
      PictureTimer.SetInterval(kFirstTick);
      PictureTimer.SetEnabled(true);
    }
  } else {
    unusableTried_.clear();
  }
}

void TRunTarnixscreen::TransitionComplete() { PictureTimer.SetEnabled(true); }

}  // namespace tarnix

#include "show/RunTarnixscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "package/MediaLists.h"
#include "package/RunState.h"
#include "package/SaverSetting.h"
#include "platform/TextRoutines.h"
#include "library/PathHash.h"
#include "show/Form.h"
#include "show/PhotoCaption.h"
#include "show/PictureFolders.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/Random.h"

namespace tarnix {

namespace {

constexpr uint32_t kFirstTick = 100;
// How often the show looks again while the library has not found a picture it can show yet.
constexpr uint32_t kScanPoll = 20;

struct SpeedRow {
  uint16_t Step, Delay;
};
// "EffectSpeed2" 1..5 to percent per frame and minimum milliseconds per frame.
constexpr SpeedRow kSpeedTable[] = {{10, 1}, {6, 20}, {4, 30}, {2, 30}, {1, 30}};

TTarnixscreen& CreateControl(TForm& owner) {
  return owner.Own(std::make_unique<TTarnixscreen>(owner.Loop(), &owner.Window()));
}

// Whether pictures are read ahead: TARNIX_READ_AHEAD=0 turns it off, for telling whether a fault
// lies in it. A value that means neither is said once.
bool ReadAheadWanted() {
  const char* value = std::getenv("TARNIX_READ_AHEAD");
  if (!value || std::string(value) == "1") return true;
  if (std::string(value) == "0") return false;
  static bool said = false;
  if (!std::exchange(said, true))
    std::fprintf(stderr, "tarnix: TARNIX_READ_AHEAD is \"%s\", neither 0 (off) nor 1 (on); pictures are read ahead\n",
                 value);
  return true;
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
      PreviewMode(PreviewMode),
      motion_(Owner.Loop(), ShowControl),
      readAhead_(ReadAheadWanted()) {
  ShowControl.SetColor(0);
  ShowControl.SetAlign(TAlign::alClient);
  ShowControl.SetAutoSize(false);
  ShowControl.SetBgMode(TBackgroundMode::bmNone);
  ShowControl.SetCenter(true);
  ShowControl.SetStretch(false);
  ShowControl.SetStretchFine(false);
  ApplySettings();
  if (PreviewMode) ShowControl.PadToClient = true;
  // A rendered show's frames wait for their encoder, which is better served by every processor
  // it can use: the next picture is decoded mostly while those would idle, before it is due.
  ShowControl.ReadAheadWorker().SetYielding(RenderedShow);
  ShowControl.OnComplete = [this](TCustomTarnixscreen&) { TransitionComplete(); };
  CurrentFile.clear();
  CurrentIndex = -1;
  library_ = OpenShowLibrary();
  // The preview's glimpses of the show leave the kept place of the bag alone.
  if (SaverSetting.ImageSequence == 2 && library_->HasFolders())
    keptPass_.emplace(PreviewMode ? std::string() : KeptPassFile(SaverSetting.PictureList));
  PictureTimer.SetEnabled(true);
  FirstCycle = true;
}

TRunTarnixscreen::~TRunTarnixscreen() {
  // The control outlives the runner; it must not call back into it.
  ShowControl.OnComplete = nullptr;
  ShowControl.ReadAheadWorker().Stop();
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
  font.Outline = s.CaptionOutline;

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
      SayFailed("the backdrop picture \"" + backdrop + "\" cannot be shown, so the background colour fills the screen");
    }
  }
  ShowControl.BackdropBlur = s.BackdropBlur;
  ShowControl.PanZoom = s.PanZoom;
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
  if (SelectPicture()) {
    StartTransition();
  } else if (library_->Scanning() && !ShowControl.Picture().HasGraphic()) {
    // The library is still looking for a first picture that can be shown.
    PictureTimer.SetInterval(kScanPoll);
    PictureTimer.SetEnabled(true);
  } else if (ShowControl.Picture().HasGraphic() && library_->Count() != 0) {
    // No entry could be shown in a whole pass: the picture on screen stands, and the list is
    // tried again after the interval (a missing file may come back).
    if (!nothingUsableReported_)
      std::fprintf(stderr, "tarnix: no picture of the list can be shown now; trying again after each interval\n");
    nothingUsableReported_ = true;
    PictureTimer.SetEnabled(true);
  }
  // Nothing shown yet and nothing usable: the show stays on the background.
}

int32_t TRunTarnixscreen::NextIndex(int32_t n, const std::optional<DrawnPick>& drawn) const {
  if (SaverSetting.ImageSequence != 1) return CurrentIndex < n - 1 ? CurrentIndex + 1 : 0;
  if (drawn && drawn->Count == n && drawn->After == CurrentIndex) return drawn->Index;
  int32_t i = Random(n);
  for (int redraws = 0; i == CurrentIndex && n >= 2 && redraws < 300; ++redraws) i = Random(n);
  return i;
}

std::vector<int32_t> TRunTarnixscreen::OtherEntries(int32_t n, int32_t first) {
  std::vector<int32_t> others;
  for (int32_t k = 1; k < n; ++k) others.push_back((first + k) % n);
  if (SaverSetting.ImageSequence == 1)
    for (size_t k = others.size(); k > 1; --k) std::swap(others[k - 1], others[size_t(Random(int32_t(k)))]);
  return others;
}

int32_t TRunTarnixscreen::DrawFromBag(int32_t n) {
  // Pictures new to the bag that the kept pass has drawn already stay out of it until the next
  // pass; the kept pass's last picture does not open the next one.
  const std::optional<uint64_t> last = keptPass_->Last();
  bag_.Grow(size_t(n), keptPass_->Empty() ? std::function<bool(size_t)>() : [&](size_t i) {
    const uint64_t hash = PathHash(library_->At(i).path);
    if (hash == last) bag_.SetLast(i);
    return keptPass_->Shown(hash);
  });
  const size_t i = bag_.Draw();
  if (!keptPass_->Record(PathHash(library_->At(i).path), bag_.BeganPass()) && !keptPassReported_) {
    keptPassReported_ = true;
    std::fprintf(stderr, "tarnix: cannot keep the place of the random order in %s; the next start begins a new pass\n",
                 KeptPassFile(SaverSetting.PictureList).c_str());
  }
  return int32_t(i);
}

bool TRunTarnixscreen::SelectPicture() {
  const std::optional<DrawnPick> drawn = std::exchange(drawnPick_, std::nullopt);
  try {
    if (SplashPending()) {
      ShowControl.LoadPicture(SaverSetting.SplashImage);
      return true;
    }
    // After stepping back, the show goes forward through the pictures it has shown already.
    if (ShowFromHistory(true)) return true;
    const int32_t n = int32_t(std::min<size_t>(library_->Count(), INT32_MAX));
    if (n == 0) return false;
    auto tryEntry = [&](int32_t i) {
      const PictureLibrary::Picture picture = library_->At(size_t(i));
      CurrentIndex = i;
      CurrentFile = picture.path;
      if (!LoadCurrentFile(picture.listEntry)) return false;
      history_.Push({i, picture.path, picture.listEntry});
      return true;
    };
    if (UsesBag()) {
      // Each draw is a picture not yet tried in this pass, so n draws try them all.
      for (int32_t tries = 0; tries < n; ++tries)
        if (tryEntry(DrawFromBag(n))) return true;
      return false;
    }
    const int32_t first = NextIndex(n, drawn);
    if (tryEntry(first)) return true;
    // An entry that cannot be shown gives way to the next one at once, each tried at most once:
    // in order, the ones after it; shuffled, the others in a random order.
    for (int32_t i : OtherEntries(n, first))
      if (tryEntry(i)) return true;
  } catch (...) {
    SayFailed("choosing the next picture failed; the picture shown stays");
  }
  return false;
}

bool TRunTarnixscreen::LoadCurrentFile(bool listEntry) {
  // A picture found in a folder is a file on disk already, never stored scrambled.
  const std::string entry = CurrentFile;
  if (listEntry && !ResolveMediaPath(CurrentFile)) {
    ReportOnce(entry, "the file is missing or cannot be unpacked");
    return false;
  }
  UpdateCaptionText();
  std::string failure;
  const bool loaded = listEntry && SaverSetting.ImageEncrypt && !PackagePresent
                          ? LoadScrambledPicture(CurrentFile, failure)
                          : ShowControl.LoadPicture(CurrentFile, &failure);
  if (!loaded) {
    // The loader names the file it read; the message names the entry already.
    const size_t named = failure.find(": ");
    ReportOnce(entry, named != std::string::npos && failure.starts_with('/') ? failure.substr(named + 2) : failure);
  }
  return loaded;
}

void TRunTarnixscreen::ReportOnce(const std::string& entry, const std::string& why) {
  if (reported_.insert(entry).second)
    std::fprintf(stderr, "tarnix: skipping the picture \"%s\": %s\n", entry.c_str(), why.c_str());
}

void TRunTarnixscreen::SayFailed(const std::string& what) {
  std::string why = "an error of an unknown kind";
  try {
    throw;
  } catch (const std::exception& error) {
    why = error.what();
  } catch (...) {
  }
  const std::string message = what + ": " + why;
  if (failuresSaid_.insert(message).second) std::fprintf(stderr, "tarnix: %s\n", message.c_str());
}

std::optional<std::string> TRunTarnixscreen::PictureValue(const char* section, const std::string& key) {
  if (!SettingsIni) return std::nullopt;
  // A key cannot hold "=": the builder writes a file name's "=" as "**".
  for (const std::string& written : {key, ReplaceAll(key, "=", "**")})
    if (SettingsIni->ValueExists(section, written)) return SettingsIni->ReadString(section, written, "");
  return std::nullopt;
}

void TRunTarnixscreen::UpdateCaptionText() {
  ShowControl.CaptionText.clear();
  const TSaverSetting& s = SaverSetting;
  if (s.ForceHide || s.Position == 0 || PreviewMode) return;
  if (std::optional<std::string> caption = PictureValue("captions", ExtractFileName(CurrentFile)))
    ShowControl.CaptionText = *caption;
  else
    ShowControl.CaptionText = PhotoCaption(CurrentFile, s.CaptionSource);
  if (!ShowControl.CaptionText.empty()) ShowControl.Invalidate();
}

bool TRunTarnixscreen::LoadScrambledPicture(const std::string& File, std::string& Failure) {
  if (TempImageFile.empty()) {
    Failure = "a scrambled picture needs the private working folder, which was refused";
    return false;
  }
  const std::string plain = TempImageFile + ExtractFileExt(File);
  try {
    UnscrambleToFile(File, plain);
  } catch (const std::exception& error) {
    Failure = error.what();
    return false;
  }
  const bool loaded = ShowControl.LoadPicture(plain, &Failure);
  std::remove(plain.c_str());
  return loaded;
}

bool TRunTarnixscreen::ShowFromHistory(bool forward) {
  const size_t place = history_.Place();
  const int32_t index = CurrentIndex;
  const std::string file = CurrentFile;
  while (const ShownHistory::Entry* entry = forward ? history_.Forward() : history_.Back()) {
    CurrentIndex = entry->index;
    CurrentFile = entry->path;
    if (LoadCurrentFile(entry->listEntry)) return true;
  }
  history_.SetPlace(place);
  CurrentIndex = index;
  CurrentFile = file;
  return false;
}

void TRunTarnixscreen::ShowNext() { Step(true); }

void TRunTarnixscreen::ShowPrevious() { Step(false); }

void TRunTarnixscreen::Step(bool forward) {
  try {
    // The picture being shown cannot be replaced while its transition runs.
    const bool stopped = ShowControl.Busy();
    if (stopped) ShowControl.Stop();
    // With nothing to step to, a stopped transition's picture is shown whole; else all stays.
    if ((forward ? SelectPicture() : ShowFromHistory(false)) || stopped) {
      PictureTimer.SetEnabled(false);
      PictureTimer.SetInterval(SecondsToInterval(SaverSetting.ImageInterval));
      StartTransition(false);
    }
  } catch (...) {
    SayFailed(std::string(forward ? "stepping to the next" : "stepping back to the previous") +
              " picture failed; the picture shown stays");
  }
}

void TRunTarnixscreen::SetPaused(bool Paused) {
  paused_ = Paused;
  if (paused_) {
    PictureTimer.SetEnabled(false);
    motion_.Pause();
  } else if (!ShowControl.Busy()) {
    PictureTimer.SetEnabled(true);  // the picture stays a whole interval from here
    motion_.Resume();
  }
}

void TRunTarnixscreen::StartTransition(bool animated) {
  if (library_->Count() == 0 && !library_->Scanning()) return;
  motion_.Stop();  // the transition starts from the frame last shown
  try {
    if (ShowControl.Busy()) ShowControl.Stop();
    if (SplashPending()) {
      ShowControl.Clear();
      RepaintNow(ShowControl);
      ShowControl.SetStyle(0);
      ShowControl.SetReverse(false);
    } else {
      const std::string key = CaptionKey(CurrentFile);
      const std::optional<std::string> ownEffects = PictureValue("effects", key);
      const EffectSet effects = ownEffects ? ParseEffectSet(*ownEffects) : SaverSetting.UseEffects;
      // Only numbers 1..172 can be drawn; a set without any of them means no animation.
      bool drawable = false;
      for (int32_t s = 1; s <= kLastShowStyle && !drawable; ++s) drawable = effects.test(size_t(s));
      int32_t style = 0;
      if (drawable && animated) {
        do style = Random(kLastShowStyle) + 1;
        while (!effects.test(size_t(style)));
      }
      if (const std::optional<std::string> interval = PictureValue("intervals", key)) {
        int32_t seconds = 0;
        const bool number = TryParseInteger(*interval, seconds);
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
    SayFailed("showing \"" + CurrentFile + "\" failed");
  }
  FirstCycle = false;
}

void TRunTarnixscreen::TransitionComplete() {
  if (!paused_) PictureTimer.SetEnabled(true);
  motion_.Start(PictureTimer.Interval());
  if (paused_) motion_.Pause();
  try {
    ReadAheadNext();
  } catch (...) {
    SayFailed("reading the next picture ahead failed; it is decoded when it is due");
  }
}

void TRunTarnixscreen::ReadAheadNext() {
  // A draw from the bag records the place of its pass, and a picture that rests for good has no
  // next one.
  if (!readAhead_ || UsesBag() || PictureTimer.Interval() == 0) return;
  ShownHistory::Entry next;
  if (const ShownHistory::Entry* forward = history_.Next()) {
    next = *forward;
  } else {
    const int32_t n = int32_t(std::min<size_t>(library_->Count(), INT32_MAX));
    if (n == 0) return;
    // Nothing draws from the generator while a picture rests, so the draw for the next choice
    // made now leaves every draw after it as it was.
    const int32_t i = NextIndex(n);
    if (SaverSetting.ImageSequence == 1) drawnPick_ = DrawnPick{i, n, CurrentIndex};
    const PictureLibrary::Picture picture = library_->At(size_t(i));
    next = {i, picture.path, picture.listEntry};
  }
  // A scrambled picture is unscrambled into the working folder only when it is due, and an entry
  // that does not resolve is said to be unusable then.
  std::string file = next.path;
  if (next.listEntry && ((SaverSetting.ImageEncrypt && !PackagePresent) || !ResolveMediaPath(file))) return;
  ShowControl.ReadAhead(file);
}

}  // namespace tarnix

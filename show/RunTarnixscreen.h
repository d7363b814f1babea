#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "library/PictureLibrary.h"
#include "library/ShuffleBag.h"
#include "show/RestMotion.h"
#include "show/ShownHistory.h"
#include "toolkit/ui/Timer.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

class TForm;

// Turns the picture list into a slideshow in the control it creates on its owner form: picks the
// next picture, loads it, chooses its style and interval, starts the transition, and once the
// transition has completed and the interval has passed, starts over. Folder entries of the list
// stand for every picture below them: the runner's library reads them on a worker while the show
// already runs. UI thread only.
class TRunTarnixscreen {
 public:
  // The control is owned by Owner (it lives as long as the form, not the runner). The first tick
  // comes 100 ms after construction.
  TRunTarnixscreen(TForm& Owner, bool PreviewMode);
  ~TRunTarnixscreen();
  TRunTarnixscreen(const TRunTarnixscreen&) = delete;
  TRunTarnixscreen& operator=(const TRunTarnixscreen&) = delete;

  TTarnixscreen& ShowControl;
  Timer PictureTimer;
  std::string CurrentFile;
  int32_t CurrentIndex = -1;
  const bool PreviewMode;
  bool FirstCycle = true;

  // The pictures of the list, folders opened.
  const PictureLibrary& Library() const { return *library_; }

  // Stepping by hand: the next picture, or the one shown before the one on screen (back through
  // the last 100), shown at once without animation; a transition in progress ends where it is.
  // The show goes on from the picture stepped to, forward again through the ones shown after it.
  void ShowNext();
  void ShowPrevious();
  // A paused show keeps its picture: the picture timer stands still (and so does whatever moves
  // while a picture rests); a transition in progress finishes. Stepping shows pictures but keeps
  // the pause.
  void SetPaused(bool Paused);
  bool Paused() const { return paused_; }

 private:
  void ApplySettings();
  void TimerTick();
  // Loads the splash or the next entry that can be shown; false when none could.
  bool SelectPicture();
  // The entry after the one on screen: in order, or drawn at random (or the draw made ahead of
  // time for this very choice, when `drawn` is one).
  struct DrawnPick {
    int32_t Index, Count, After;
  };
  int32_t NextIndex(int32_t n, const std::optional<DrawnPick>& drawn = std::nullopt) const;
  // While a picture rests: has the control decode the one that comes next, when it can be known
  // without changing what the show would do.
  void ReadAheadNext();
  static std::vector<int32_t> OtherEntries(int32_t n, int32_t first);
  // "Intelligent Random" over a list with folders draws from a shuffle bag kept between runs.
  bool UsesBag() const { return keptPass_.has_value(); }
  int32_t DrawFromBag(int32_t n);
  bool LoadCurrentFile(bool listEntry);
  void ReportOnce(const std::string& entry, const std::string& why);
  // Called while handling an exception: says on standard error that `what` failed and why, once
  // for each failure and reason, so that a failure the timer repeats is not said at every tick.
  void SayFailed(const std::string& what);
  // The value of a picture's line in a per-picture section, its key as written or with "**" for "=".
  static std::optional<std::string> PictureValue(const char* section, const std::string& key);
  void UpdateCaptionText();
  bool LoadScrambledPicture(const std::string& File, std::string& Failure);
  // Without animation: the picture at once (style 0), as stepping by hand shows it.
  void StartTransition(bool animated = true);
  void Step(bool forward);
  // Shows the next usable picture of the history in that direction; false, the place and the
  // current picture kept, when there is none.
  bool ShowFromHistory(bool forward);
  bool SplashPending();
  void TransitionComplete();

  // Pan and zoom of the picture while it rests.
  RestMotion motion_;
  std::unique_ptr<PictureLibrary> library_;
  ShuffleBag bag_;
  std::optional<KeptPass> keptPass_;
  bool keptPassReported_ = false;
  // Entries already named on standard error as unusable, so that each is named once.
  std::set<std::string> reported_;
  bool nothingUsableReported_ = false;
  std::set<std::string> failuresSaid_;
  ShownHistory history_{100};
  // TARNIX_READ_AHEAD=0 decodes every picture only when it is due.
  bool readAhead_ = true;
  // The random draw for the next choice, made when that picture was read ahead; the next choice
  // takes it when it is made from the same picture among as many, else drops it.
  std::optional<DrawnPick> drawnPick_;
  bool paused_ = false;
};

// Seconds of a setting as a timer interval: negative counts as 0 (never fires).
uint32_t SecondsToInterval(int64_t seconds);

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "toolkit/ui/Timer.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

class TForm;

// Turns the picture list into a slideshow in the control it creates on its owner form: picks the
// next picture, loads it, chooses its style and interval, starts the transition, and once the
// transition has completed and the interval has passed, starts over. UI thread only.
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

 private:
  void ApplySettings();
  void TimerTick();
  void SelectPicture();
  void UpdateCaptionText();
  void LoadScrambledPicture(const std::string& File);
  void StartTransition();
  bool SplashPending();
  void TransitionComplete();

  // The entries tried in vain while the control has never had a picture to show.
  std::set<int32_t> unusableTried_;
};

// Seconds of a setting as a timer interval: negative counts as 0 (never fires).
uint32_t SecondsToInterval(int64_t seconds);

}  // namespace tarnix

#pragma once
// The small previews of the Transitions page: each transition style drawn from the saver's first
// two pictures to each other. With 172 styles only a few frames are drawn at a time, on the UI
// thread's timer: a still of each style the page shows (half-way through), drawn once per pair of
// pictures, and the frames of the one style that moves (the one under the pointer or chosen last),
// paced by the clock the caller passes in.
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/frames/StyleFrames.h"

namespace tarnix {

class MakerProject;

// The pictures the previews may use, in the saver's order: picture files not known to be
// unreadable (a linked folder's pictures are read only when the saver runs).
std::vector<std::string> PreviewPictures(const MakerProject& project);

class StylePreviewAnimator {
 public:
  static constexpr int32_t kWidth = 160, kHeight = 90;
  // The moving preview: the old picture for a moment, the transition, then the new picture held.
  static constexpr uint64_t kLeadMs = 400, kRunMs = 2000, kHoldMs = 1000;
  static constexpr int kStillProgress = 50;

  // `sink` hears every frame drawn, of which style; the bitmap is valid during the call only.
  using FrameSink = std::function<void(int style, const Bitmap& frame)>;
  explicit StylePreviewAnimator(FrameSink sink, int32_t width = kWidth, int32_t height = kHeight);

  // Uses the first two of `paths` that can be read, unless they are the two in use. Returns what
  // stands in the way, for the page: the pictures that cannot be read and why, or that two are
  // missing (no preview is drawn then); empty when the previews can be drawn.
  std::vector<std::string> UsePictures(const std::vector<std::string>& paths);
  bool Ready() const { return frames_.Loaded() && pictures_.size() == 2; }

  // Asks for the still of `style` (drawn once for the pictures in use).
  void WantStill(int style);
  // Forgets the stills asked for and not drawn yet (the page scrolled past them).
  void DropStillRequests() { wanted_.clear(); }
  // The style that moves, from `nowMs` on; 0 for none. The one that moved before gets its still back.
  void SetLive(int style, uint64_t nowMs);
  int Live() const { return live_; }

  // Draws at most one frame: the moving style's when its progress has changed, else one still
  // asked for. True when it drew one.
  bool Step(uint64_t nowMs);

  // The progress of the moving preview `elapsedMs` after it started (it starts again each cycle).
  static int LiveProgress(uint64_t elapsedMs);

 private:
  FrameSink sink_;
  StyleFrames frames_;
  std::vector<std::string> pictures_;    // the two in use
  std::set<std::string> unreadable_;     // of the paths seen, those that cannot be read
  std::vector<std::string> unreadableWhy_;
  std::deque<int> wanted_;
  std::set<int> stillDrawn_;
  int live_ = 0;
  uint64_t liveStart_ = 0;
  int liveProgress_ = -1;  // the progress last drawn of the moving style
};

}  // namespace tarnix

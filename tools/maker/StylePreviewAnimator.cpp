/*
 * Draws small previews of the transition styles, at most one frame per Step, so that the calling
 * thread is never held for long. UsePictures picks and loads the two pictures; until that succeeds
 * Step draws nothing. WantStill and SetLive only note what is wanted, and Step hands the finished
 * frames to the sink, the moving style before any still.
 */
#include "tools/maker/StylePreviewAnimator.h"

#include <algorithm>

#include "toolkit/gfx/Codecs.h"
#include "tools/maker/MakerProject.h"

namespace tarnix {

std::vector<std::string> PreviewPictures(const MakerProject& project) {
  std::vector<std::string> paths;
  for (const MakerPicture& picture : project.Pictures())
    if (!picture.linked && !picture.unreadable) paths.push_back(picture.path);
  return paths;
}

StylePreviewAnimator::StylePreviewAnimator(FrameSink sink, int32_t width, int32_t height)
    : sink_(std::move(sink)), frames_(width, height) {}

std::vector<std::string> StylePreviewAnimator::UsePictures(const std::vector<std::string>& paths) {
  std::vector<std::string> notes;
  std::vector<std::string> two;
  for (const std::string& path : paths) {
    if (two.size() == 2) break;
    if (unreadable_.count(path) == 0) two.push_back(path);
  }
  // New pictures make every drawn still stale, so the record of them is cleared and the page has
  // to ask again.
  if (two != pictures_ || !frames_.Loaded()) {
    pictures_.clear();
    stillDrawn_.clear();
    liveProgress_ = -1;
    // The usual case costs one decoding of each picture; only a failure looks for the culprit.
    while (two.size() == 2) {
      try {
        frames_.LoadPictures(two[0], two[1]);
        pictures_ = two;
        break;
      } catch (const std::exception& failure) {
        // A failed load does not say which picture was at fault. The first is checked alone; if it
        // passes, the second is blamed. Either way one path is marked unreadable and replaced by
        // the next usable one, so each round uses up a path and the loop ends.
        std::string culprit = two[1], why = failure.what();
        try {
          CheckPictureFile(two[0]);
        } catch (const std::exception& error) {
          culprit = two[0];
          why = error.what();
        }
        unreadable_.insert(culprit);
        unreadableWhy_.push_back(culprit + ": " + why);
        two.erase(std::find(two.begin(), two.end(), culprit));
        for (const std::string& path : paths)
          if (two.size() < 2 && unreadable_.count(path) == 0 && std::find(two.begin(), two.end(), path) == two.end())
            two.push_back(path);
      }
    }
  }
  // Failures are remembered across calls, but only those of paths still in the list are reported.
  for (const std::string& why : unreadableWhy_)
    if (std::any_of(paths.begin(), paths.end(), [&](const std::string& path) { return why.rfind(path + ": ", 0) == 0; }))
      notes.push_back("cannot show " + why);
  if (!Ready())
    notes.push_back(std::none_of(paths.begin(), paths.end(), [&](const std::string& path) { return unreadable_.count(path) == 0; })
                        ? "add two pictures to see the styles drawn"
                        : "add another picture to see the styles drawn from one picture to the next");
  return notes;
}

void StylePreviewAnimator::WantStill(int style) {
  if (stillDrawn_.count(style) || std::find(wanted_.begin(), wanted_.end(), style) != wanted_.end()) return;
  wanted_.push_back(style);
}

// The style that stops moving is left at some chance frame. Its still is struck from the drawn
// ones, or Step would skip it, and goes to the front of the queue.
void StylePreviewAnimator::SetLive(int style, uint64_t nowMs) {
  if (style == live_) return;
  if (live_ != 0) {
    stillDrawn_.erase(live_);
    wanted_.push_front(live_);
  }
  live_ = style;
  liveStart_ = nowMs;
  // No real progress is -1, so the next Step draws a frame even at progress 0.
  liveProgress_ = -1;
}

// One cycle lasts 400 + 2000 + 1000 = 3400 ms. At 1400 ms the result is (1400 - 400) * 100 / 2000
// = 50; at 3500 ms a new cycle is 100 ms old and gives 0.
int StylePreviewAnimator::LiveProgress(uint64_t elapsedMs) {
  const uint64_t t = elapsedMs % (kLeadMs + kRunMs + kHoldMs);
  if (t < kLeadMs) return 0;
  if (t >= kLeadMs + kRunMs) return 100;
  return int((t - kLeadMs) * 100 / kRunMs);
}

bool StylePreviewAnimator::Step(uint64_t nowMs) {
  if (!Ready()) return false;
  if (live_ != 0) {
    // The min keeps the unsigned difference at 0 when nowMs is earlier than the start, instead of
    // wrapping to a huge number.
    const int progress = LiveProgress(nowMs - std::min(nowMs, liveStart_));
    if (progress != liveProgress_) {
      liveProgress_ = progress;
      sink_(live_, frames_.Frame(live_, progress));
      return true;
    }
  }
  while (!wanted_.empty()) {
    const int style = wanted_.front();
    wanted_.pop_front();
    // A request for the moving style can be dropped, because SetLive queues its still once it
    // stops. Skipped entries cost no frame, so the loop goes on to one that needs drawing.
    if (style == live_ || stillDrawn_.count(style)) continue;
    stillDrawn_.insert(style);
    sink_(style, frames_.Frame(style, kStillProgress));
    return true;
  }
  return false;
}

}  // namespace tarnix

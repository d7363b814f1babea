#include "show/RestMotion.h"

#include <algorithm>

#include "toolkit/ui/Display.h"
#include "toolkit/ui/EventLoop.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

namespace {
// Without a fixed rate a frame follows the last one as soon as that one is on the screen, but
// no sooner than this after it began: a small window, presented at once, gets 200 a second.
constexpr uint32_t kShortestFrame = 5;
}  // namespace

RestMotion::RestMotion(EventLoop& loop, TCustomTarnixscreen& control)
    : loop_(loop), control_(control), timer_(loop, [this] { Tick(); }, 1, false) {}

void RestMotion::Start(uint32_t duration) {
  Stop();
  if (duration == 0 || !control_.PanZoomReady()) return;
  const Display* display = CurrentDisplay();
  frameRate_ = display ? display->FrameRate() : 0;
  start_ = loop_.Ticks();
  duration_ = duration;
  timer_.SetInterval(MsToNextFrame(start_, frameRate_));
  timer_.SetEnabled(true);
}

void RestMotion::Stop() {
  timer_.SetEnabled(false);
  paused_ = false;
}

void RestMotion::Pause() {
  if (!timer_.Enabled()) return;
  timer_.SetEnabled(false);
  paused_ = true;
  pausedAfter_ = std::min(loop_.Ticks() - start_, duration_);
}

void RestMotion::Resume() {
  if (!paused_) return;
  paused_ = false;
  const uint32_t now = loop_.Ticks();
  start_ = now - pausedAfter_;
  timer_.SetInterval(MsToNextFrame(now, frameRate_));
  timer_.SetEnabled(true);
}

void RestMotion::Tick() {
  const uint32_t now = loop_.Ticks(), elapsed = now - start_;
  control_.DrawPanZoomFrame(elapsed >= duration_ ? 1.0 : double(elapsed) / duration_);
  if (elapsed >= duration_) {
    Stop();
    return;
  }
  // The period starts again now, after the frame was drawn and presented.
  const uint32_t after = loop_.Ticks(), took = after - now;
  timer_.SetInterval(frameRate_ > 0 ? MsToNextFrame(after, frameRate_) : took >= kShortestFrame ? 1 : kShortestFrame - took);
}

uint32_t MsToNextFrame(uint32_t now, int32_t frameRate) {
  if (frameRate <= 0) return 1;
  const uint64_t rate = uint64_t(frameRate);
  uint64_t k = uint64_t(now) * rate / 1000 + 1;
  while (k * 1000 / rate <= now) ++k;
  return uint32_t(k * 1000 / rate - now);
}

}  // namespace tarnix

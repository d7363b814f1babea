#include "show/RestMotion.h"

#include <algorithm>

#include "toolkit/ui/Display.h"
#include "toolkit/ui/EventLoop.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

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
  if (elapsed >= duration_)
    Stop();
  else
    timer_.SetInterval(MsToNextFrame(now, frameRate_));
}

uint32_t MsToNextFrame(uint32_t now, int32_t frameRate) {
  // Without a fixed rate the next frame comes as soon as the loop has presented this one.
  if (frameRate <= 0) return 1;
  const uint64_t rate = uint64_t(frameRate);
  uint64_t k = uint64_t(now) * rate / 1000 + 1;
  while (k * 1000 / rate <= now) ++k;
  return uint32_t(k * 1000 / rate - now);
}

}  // namespace tarnix

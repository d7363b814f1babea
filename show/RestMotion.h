#pragma once
#include <cstdint>

#include "toolkit/ui/Timer.h"

namespace tarnix {

class EventLoop;
class TCustomTarnixscreen;

// Moves the picture that rests on the control, frame after frame, for as long as it rests. The
// frames are timed by the event loop's clock: where the display takes its frames at a fixed rate
// (a rendered show), one is drawn at each of its frame times, so every frame shows the motion at
// exactly its moment; elsewhere one follows the other as fast as the screen takes them (at most
// 200 a second).
class RestMotion {
 public:
  RestMotion(EventLoop& loop, TCustomTarnixscreen& control);

  // The picture now shown starts to move, over `duration` milliseconds from now; nothing when it
  // does not move or rests for good (0).
  void Start(uint32_t duration);
  // The motion ends; the last frame drawn stays on screen.
  void Stop();
  // The motion holds still on its last frame, and goes on from there at the same speed.
  void Pause();
  void Resume();
  bool Moving() const { return timer_.Enabled(); }

 private:
  void Tick();

  EventLoop& loop_;
  TCustomTarnixscreen& control_;
  Timer timer_;
  uint32_t start_ = 0, duration_ = 0;
  bool paused_ = false;
  uint32_t pausedAfter_ = 0;  // milliseconds of the motion shown when it was paused
  int32_t frameRate_ = 0;
};

// Milliseconds from `now` to the next frame time of a display that takes `frameRate` frames a
// second, frame k at k * 1000 / frameRate milliseconds rounded down; 1 without a fixed rate.
uint32_t MsToNextFrame(uint32_t now, int32_t frameRate);

}  // namespace tarnix

#pragma once
#include "toolkit/ui/GraphicControl.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {

// A small symbol in the top right corner of the show, over the picture, for a second when the
// show is paused (two bars) or goes on again (a triangle).
class TPauseSymbol : public GraphicControl {
 public:
  TPauseSymbol(EventLoop& loop, Window& parent);
  ~TPauseSymbol() override;

  void Flash(bool paused);
  Timer HideTimer;

 protected:
  void PaintMessage(Bitmap& surface) override;

 private:
  bool paused_ = true;
};

}  // namespace tarnix

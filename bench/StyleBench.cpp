#include <string>

#include "bench/FrameSizes.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// A picture with content in every row and column (the copies cannot take shortcuts).
Picture GradientPicture(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b.Row(y);
    for (int x = 0; x < w; ++x) {
      row[x * 3] = uint8_t(x);
      row[x * 3 + 1] = uint8_t(y);
      row[x * 3 + 2] = uint8_t(x + y);
    }
  }
  Picture p;
  p.Assign(std::move(b));
  return p;
}

// One frame of any style at progress 37, drawn over the one at 33 (a step of the default speed, as
// a show draws them), as the control composes it in a manual run: the snapshot, the style's
// copies, the invalidation and the synchronous repaint of the window.
// Without a window (composeOnly) the figure is the composition of the frame alone.
void StyleFrame(benchmark::State& state, int style, int w, int h, bool composeOnly) {
  EventLoop loop;
  HeadlessWindow window(loop, w, h);
  TTarnixscreen control(loop, &window);
  control.SetAlign(TAlign::alClient);
  control.SetAutoSize(false);
  control.SetBgMode(TBackgroundMode::bmNone);
  control.SetCenter(true);
  control.SetColor(0);
  window.Update();  // the black screen the transition starts from
  if (composeOnly) control.SetParent(nullptr);
  const Picture picture = GradientPicture(w, h);
  control.SetPicture(&picture);
  control.SetStyle(TShowStyle(style));
  control.SetManual(true);
  control.Execute();
  // The built-in styles repaint within the frame; a table style's frame reaches the window at
  // the next paint, which is part of its figure.
  for (auto _ : state) {
    state.PauseTiming();
    control.SetProgress(33);
    window.Update();
    state.ResumeTiming();
    control.SetProgress(37);
    window.Update();
  }
  control.Stop();
}

const bool registered = [] {
  for (int style = 1; style <= 172; ++style) {
    RegisterAtFrameSizes("style/" + std::to_string(style),
                         [style](benchmark::State& s, int w, int h) { StyleFrame(s, style, w, h, false); });
    RegisterAtFrameSizes("style-compose/" + std::to_string(style),
                         [style](benchmark::State& s, int w, int h) { StyleFrame(s, style, w, h, true); });
  }
  return true;
}();

}  // namespace
}  // namespace tarnix

// Pan and zoom of a resting picture: choosing the motion when the picture is prepared, and
// drawing its frames while it rests.
#include <algorithm>
#include <cmath>

#include "toolkit/base/Random.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/ui/Window.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

namespace {

constexpr int32_t kZoomSteps = 150;    // zoom drawn in 0.1 % steps from 100 % to 115 %
constexpr int32_t kPlaceSteps = 1000;  // the place within the free margin, in steps of 0.1 %
constexpr double kLeastChange = 0.05;  // of the diagonal moved, or of the zoom changed
constexpr int kTries = 100;

// A rectangle of the w x h picture at a random zoom and place; x first, then y.
SourceRect RandomRectangle(int32_t w, int32_t h) {
  const double zoom = 1 + Random(kZoomSteps + 1) / 1000.0;
  SourceRect r;
  r.Width = w / zoom;
  r.Height = h / zoom;
  r.Left = (w - r.Width) * Random(kPlaceSteps + 1) / kPlaceSteps;
  r.Top = (h - r.Height) * Random(kPlaceSteps + 1) / kPlaceSteps;
  return r;
}

// The motion is worth watching: its centre travels at least 5 % of the diagonal, or its zoom
// changes by at least 5 %.
bool Noticeable(const SourceRect& a, const SourceRect& b, int32_t w, int32_t h) {
  const double travel = std::hypot(b.Left + b.Width / 2 - a.Left - a.Width / 2, b.Top + b.Height / 2 - a.Top - a.Height / 2);
  const double zoomChange = std::max(a.Width, b.Width) / std::min(a.Width, b.Width) - 1;
  return travel >= kLeastChange * std::hypot(w, h) || zoomChange >= kLeastChange - 1e-9;
}

SourceRect Between(const SourceRect& a, const SourceRect& b, double t) {
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return {mix(a.Left, b.Left), mix(a.Top, b.Top), mix(a.Width, b.Width), mix(a.Height, b.Height)};
}

}  // namespace

void TCustomTarnixscreen::PreparePanZoom() {
  const int32_t w = Width(), h = Height();
  if (w <= 0 || h <= 0 || !FPicture.HasGraphic()) return;
  // The picture as the screen would show it, centred on Color, is what moves.
  FPanZoomSource.SetSize(w, h, Color());
  FillRect(FPanZoomSource, FPanZoomSource.Bounds(), Color());
  Draw(FPanZoomSource, (w - FPicture.Width()) / 2, (h - FPicture.Height()) / 2, FPicture.GetBitmap());
  int tries = 0;
  do {
    FPanFrom = RandomRectangle(w, h);
    FPanTo = RandomRectangle(w, h);
  } while (!Noticeable(FPanFrom, FPanTo, w, h) && ++tries < kTries);
  if (tries == kTries) {
    // Not reached in practice; a zoom into the middle is always noticeable.
    FPanFrom = {0, 0, double(w), double(h)};
    FPanTo = {w * 0.065, h * 0.065, w * 0.87, h * 0.87};
  }
  Bitmap start(w, h);
  FScaler.Draw(start, FPanZoomSource, FPanFrom);
  FPicture.Assign(std::move(start));
  FPanZoomReady = true;
}

void TCustomTarnixscreen::DrawPanZoomFrame(double t) {
  if (!FPanZoomReady || FBusy || FScreenBitmap.Width() != FPanZoomSource.Width() ||
      FScreenBitmap.Height() != FPanZoomSource.Height())
    return;
  {
    CanvasLock lock(FScreenBitmap);
    FScaler.Draw(FScreenBitmap, FPanZoomSource, Between(FPanFrom, FPanTo, std::clamp(t, 0.0, 1.0)));
    FCaptionOverlay.DrawOver(FScreenBitmap);
  }
  InvalidateFrameRect(FScreenBitmap.Bounds());
  if (!FPainting && Parent()) Parent()->Update();
}

}  // namespace tarnix

// Painting of the transition control and the geometry that maps picture coordinates to the
// client area.
#include <algorithm>
#include <utility>

#include "toolkit/base/MulDiv.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Region.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/Window.h"
#include "transitions/PixelStyles.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

namespace {
// About the size that stays in the cache between the two copies of a band.
constexpr size_t kPaintBandBytes = 128 * 1024;
}  // namespace

Rect TCustomTarnixscreen::FitRect(const Rect& P, const Rect& C) {
  const int32_t pw = RectWidth(P), ph = RectHeight(P), cw = RectWidth(C), ch = RectHeight(C);
  int32_t w = 0, h = 0;
  if (pw > 0 && ph > 0) {
    if (double(ch) / ph > double(cw) / pw) {
      w = MulDiv(pw, cw, pw);
      h = MulDiv(ph, cw, pw);
    } else {
      w = MulDiv(pw, ch, ph);
      h = MulDiv(ph, ch, ph);
    }
  }
  return OffsetRect({0, 0, w, h}, C.Left + (cw - w) / 2, C.Top + (ch - h) / 2);
}

void TCustomTarnixscreen::TileGraphic(Bitmap& canvas, const Rect& R, const tarnix::Picture& graphic) {
  if (!graphic.HasGraphic()) return;
  const int32_t gw = graphic.Width(), gh = graphic.Height();
  const int32_t rows = RectHeight(R) / gh + 1, columns = RectWidth(R) / gw + 1;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) DrawPicture(canvas, R.Left + j * gw, R.Top + i * gh, graphic);
}

void TCustomTarnixscreen::UpdatePictureRect() {
  if (FScreenBitmap.Empty()) return;
  SettleBackBuffer();  // what the back buffer owes lies at the old place
  const int32_t w = FScreenBitmap.Width(), h = FScreenBitmap.Height();
  FPictureRect = {0, 0, w, h};
  if (FCenter) FPictureRect = OffsetRect(FPictureRect, (ClientWidth() - w) / 2, (ClientHeight() - h) / 2);
}

Rect TCustomTarnixscreen::PictureTarget() const {
  if (!FStretch) return FPictureRect;
  return FStretchFine ? FitRect(FPictureRect, ClientRect()) : ClientRect();
}

void TCustomTarnixscreen::InvalidateFrameRect(Rect R) {
  if (FStretch) {
    const Rect T = PictureTarget();
    const int32_t pw = RectWidth(FPictureRect), ph = RectHeight(FPictureRect);
    if (pw <= 0 || ph <= 0) return;
    const int32_t tw = RectWidth(T), th = RectHeight(T);
    R = {T.Left + MulDiv(R.Left, tw, pw), T.Top + MulDiv(R.Top, th, ph), T.Left + MulDiv(R.Right, tw, pw),
         T.Top + MulDiv(R.Bottom, th, ph)};
  } else {
    if (FCenter) R = OffsetRect(R, FPictureRect.Left, FPictureRect.Top);
    R = {std::max(R.Left, FPictureRect.Left), std::max(R.Top, FPictureRect.Top), std::min(R.Right, FPictureRect.Right),
         std::min(R.Bottom, FPictureRect.Bottom)};
  }
  if (Destroying() || !Parent()) return;
  // The control never paints outside itself; repainting more of the parent would be wasted.
  Parent()->Invalidate(IntersectRect(OffsetRect(R, Left(), Top()), BoundsRect()));
}

void TCustomTarnixscreen::PaintMessage(Bitmap& surface) {
  if (FPainting || !Loop().IsUIThread()) return;
  FPainting = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{FPainting};
  Paint(surface);
}

void TCustomTarnixscreen::PaintBackground() {
  const Rect client = ClientRect();
  FillRect(FBackBuffer, client, Color());
  if (!FBgPicture.HasGraphic()) return;
  switch (FBgMode) {
    case TBackgroundMode::bmTiled:
      TileGraphic(FBackBuffer, client, FBgPicture);
      break;
    case TBackgroundMode::bmStretched:
      StretchDraw(FBackBuffer, client, FBgPicture.GetBitmap());
      break;
    case TBackgroundMode::bmCentered:
      DrawPicture(FBackBuffer, (client.Right - FBgPicture.Width()) / 2, (client.Bottom - FBgPicture.Height()) / 2,
                  FBgPicture);
      break;
    case TBackgroundMode::bmNone:
      break;
  }
}

void TCustomTarnixscreen::SettleBackBuffer() {
  SettleFade();
  if (FBackBufferOwed.IsEmpty()) return;
  CanvasLock backLock(FBackBuffer);
  for (const Rect& r : FBackBufferOwed.Rects())
    CopyRect(FBackBuffer, r, FScreenBitmap, OffsetRect(r, -FPictureRect.Left, -FPictureRect.Top));
  FBackBufferOwed = Region();
}

const Bitmap& TCustomTarnixscreen::BackBuffer() {
  SettleBackBuffer();
  return FBackBuffer;
}

void TCustomTarnixscreen::Paint(Bitmap& Canvas) {
  const Rect client = ClientRect();
  const bool resized = FBackBuffer.Width() != client.Right || FBackBuffer.Height() != client.Bottom;
  if (resized) SettleBackBuffer();
  FBackBuffer.SetSize(client.Right, client.Bottom, Color());
  // Only the area being painted changes; the rest of the back buffer still holds what the
  // same composition gave last time, so it stays a faithful source for the next snapshot.
  Region area = Region::FromRect(client);
  if (!resized && Canvas.Clip()) {
    Region painted = *Canvas.Clip();
    painted.Offset(-Left(), -Top());
    area = Region::Combine(painted, area, CombineMode::And);
  }
  if (area.IsEmpty()) return;
  CanvasLock backLock(FBackBuffer);
  const Rect frame = FScreenBitmap.Empty() ? Rect{} : PictureTarget();
  // A plain frame goes from ScreenBitmap straight to the canvas: the back buffer's copy of it is
  // owed, and written only when something reads the back buffer (SettleBackBuffer), so a frame
  // costs one copy instead of two. Stretched and transparent paints compose in the back buffer.
  const bool direct = !FScreenBitmap.Empty() && !FStretch && !Transparent;
  // An owed fade frame painted whole goes into ScreenBitmap and the canvas in one pass.
  const Rect onCanvas = OffsetRect(frame, Left(), Top());
  const bool fadeHere = FFadeOwed >= 0 && direct && IntersectRect(onCanvas, Canvas.Bounds()) == onCanvas &&
                        RectWidth(frame) == FScreenBitmap.Width() && RectHeight(frame) == FScreenBitmap.Height() &&
                        Region::Combine(Region::FromRect(frame), area, CombineMode::Diff).IsEmpty();
  if (!fadeHere) SettleFade();
  if (!direct) SettleBackBuffer();
  const Region background = Region::Combine(area, Region::FromRect(frame), CombineMode::Diff);
  // Where the frame covers the whole area (the usual paint during a transition) the
  // background would be drawn only to be overwritten.
  if (!background.IsEmpty()) {
    ClipScope clip(FBackBuffer, area);
    PaintBackground();
  }
  CanvasLock canvasLock(Canvas);
  if (direct) {
    // The canvas's own clip keeps the copies within the area being painted.
    for (const Rect& r : background.Rects()) CopyRect(Canvas, OffsetRect(r, Left(), Top()), FBackBuffer, r);
    const Rect shown = IntersectRect(area.Bounds(), frame);
    if (fadeHere)
      BlendBitmaps(FScreenBitmap, FSnapshotBitmap, FPictureBitmap, std::exchange(FFadeOwed, -1), &Canvas,
                   {onCanvas.Left, onCanvas.Top});
    else if (!IsRectEmpty(shown))
      CopyRectStreaming(Canvas, OffsetRect(shown, Left(), Top()), FScreenBitmap,
                        OffsetRect(shown, -FPictureRect.Left, -FPictureRect.Top));
    FBackBufferOwed = Region::Combine(Region::Combine(FBackBufferOwed, area, CombineMode::Or), Region::FromRect(frame),
                                      CombineMode::And);
    return;
  }
  // The frame goes into the back buffer and on to the canvas a band of rows at a time, so that
  // the second copy reads rows that the first has just brought into the cache.
  const Rect bounds = area.Bounds();
  const int32_t bandRows = std::max<int32_t>(1, int32_t(kPaintBandBytes / (size_t(client.Right) * 3)));
  for (int32_t top = bounds.Top; top < bounds.Bottom; top += bandRows) {
    const Rect band{bounds.Left, top, bounds.Right, std::min(top + bandRows, bounds.Bottom)};
    if (!FScreenBitmap.Empty()) {
      ClipScope clip(FBackBuffer, Region::Combine(area, Region::FromRect(band), CombineMode::And));
      if (FStretch)
        StretchDraw(FBackBuffer, frame, FScreenBitmap);
      else
        Draw(FBackBuffer, FPictureRect.Left, FPictureRect.Top, FScreenBitmap);
    }
    if (!Transparent) CopyRect(Canvas, OffsetRect(band, Left(), Top()), FBackBuffer, band);
  }
  // Pixels of the transparent colour are left out; the canvas's clip keeps the rest in the area.
  if (Transparent) DrawTransparent(Canvas, Left(), Top(), FBackBuffer, TransparentColor);
}

}  // namespace tarnix

// Frame composition of the transition control: preparing a run, the step rule, and drawing the
// frame for the current progress.
#include <algorithm>
#include <optional>
#include <utility>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Region.h"
#include "toolkit/ui/Window.h"
#include "transitions/FrameVariables.h"
#include "transitions/RectStyles.h"
#include "transitions/RegionStyles.h"
#include "toolkit/gfx/RegionSelect.h"
#include "transitions/Tarnixscreen.h"
#include "transitions/effects/EffectTable.h"

namespace tarnix {

namespace {
constexpr TShowStyle kLastRectStyle = 57;
constexpr TShowStyle kLastBuiltInStyle = 127;
constexpr TShowStyle kFirstTableStyle = 128;
constexpr TShowStyle kLastTableStyle = 172;
}  // namespace

void TCustomTarnixscreen::PrepareFrames() {
  const int32_t w = FPicture.Width(), h = FPicture.Height();
  SettleBackBuffer();  // the snapshot reads the back buffer, and ScreenBitmap is resized
  FScreenBitmap.SetSize(w, h, Color());
  UpdatePictureRect();
  // What the screen shows under the picture's area, at the picture's pixel size. Parts of the
  // area outside the last composed screen show the control's colour.
  FSnapshotBitmap.SetSize(w, h, Color());
  FillRect(FSnapshotBitmap, FSnapshotBitmap.Bounds(), Color());
  if (!FBackBuffer.Empty()) CopyRect(FSnapshotBitmap, FSnapshotBitmap.Bounds(), FBackBuffer, PictureTarget());
  FPictureBitmap.SetSize(w, h, Color());
  FillRect(FPictureBitmap, FPictureBitmap.Bounds(), Color());
  DrawPicture(FPictureBitmap, 0, 0, FPicture);
  FHasTransitionBitmaps = true;
  FScreenChanges.assign(1, FScreenBitmap.Bounds());
  FScreenRegion.reset();
  FTurnedColumns.clear();
  SetProgress(Reverse() ? 100 : 0);
}

void TCustomTarnixscreen::NextFrame() {
  const int32_t progress = Progress(), step = Step();
  if (Reverse())
    SetProgress(progress < step ? 0 : progress - step);
  else
    SetProgress(progress + step);
}

void TCustomTarnixscreen::SetProgress(int32_t value) {
  value = std::clamp(value, 0, 100);
  if (!FBusy || value == Progress()) return;
  // A lower progress shows less of the new picture: the whole picture area must be repainted.
  if (value < Progress() && !FPainting) InvalidateFrameRect(FScreenBitmap.Bounds());
  FProgress.store(uint8_t(value), std::memory_order_relaxed);
  DrawFrame();
  if (!Destroying() && OnProgress) OnProgress(*this);
}

void TCustomTarnixscreen::DrawFrame() {
  // Only a region frame that nothing else draws into keeps it known.
  std::optional<Region> shown = std::exchange(FScreenRegion, std::nullopt);
  if (FStyle >= kFirstTableStyle && FStyle <= kLastTableStyle) {
    FTurnedColumns.clear();
    DrawTableFrame(shown);
  } else {
    DrawBuiltInFrame(shown);
  }
}

// The step of the current style and progress: nothing unless it is a rectangle style.
RectStyleStep TCustomTarnixscreen::CurrentRectStep() const {
  RectStyleStep step;
  const FrameVariables v = ComputeFrameVariables(FPictureBitmap.Width(), FPictureBitmap.Height(), Progress(), Step());
  ComputeRectStyle(FStyle, v, step);
  return step;
}

// The parts of the frame that the coming frame certainly overwrites whatever they hold, so that
// restoring them from the snapshot first would be wasted. Only a frame that nothing but the style
// draws into can tell: a frame handler sees the restored snapshot and may draw anywhere.
Region TCustomTarnixscreen::FrameCover() const {
  const TShowStyle style = FStyle;
  if (OnBeforeNewFrame || FScreenBitmap.Clip() || style > kLastRectStyle || (style == 0 && OnCustomDraw)) return {};
  const uint8_t progress = Progress();
  const Rect whole = FScreenBitmap.Bounds();
  if (progress == 100 || style == 0) return Region::FromRect(whole);
  const RectStyleStep step = CurrentRectStep();
  std::vector<Rect> cover;
  for (int i = 0; i < step.Count; ++i) {
    // The composed pair adds nothing at progress 0.
    if (i + 1 == step.Count && progress == 0) break;
    const PairReach reach = ReachOf(step.Pairs[size_t(i)], whole);
    if (reach.Complete) cover.push_back(reach.Area);
  }
  return Region::FromRects(cover);
}

void TCustomTarnixscreen::RestoreSnapshot(const Region& cover) {
  const Rect whole = FScreenBitmap.Bounds();
  if (cover.IsEmpty() && FScreenChanges.size() == 1 && FScreenChanges[0] == whole) {
    Draw(FScreenBitmap, 0, 0, FSnapshotBitmap);
  } else {
    const Region stale = Region::Combine(Region::FromRects(FScreenChanges), cover, CombineMode::Diff);
    for (const Rect& r : stale.Rects()) CopyRect(FScreenBitmap, r, FSnapshotBitmap, r);
  }
  // Until this frame is drawn completely, anything may have changed.
  FScreenChanges.assign(1, whole);
}

// A region or pixel style's frame between 0 and 100 writes every pixel of the picture area, from
// the snapshot and the new picture; unless a handler draws into the restored frame first, the
// snapshot need not be restored at all.
bool TCustomTarnixscreen::FrameFromSnapshot() const {
  const uint8_t progress = Progress();
  return (IsRegionStyle(FStyle) || IsPixelStyle(FStyle)) && progress != 0 && progress != 100 && !OnBeforeNewFrame &&
         !FScreenBitmap.Clip();
}

// Where the frame before was drawn the same way, only the pixels that move to the other side of the
// region are written: the frames of a reveal differ from one to the next in a sliver. When most of
// the picture changes (random patterns), one pass through the region is cheaper.
void TCustomTarnixscreen::SelectRegionFrame(const Region& region, const std::optional<Region>& shown) {
  const Rect whole = FScreenBitmap.Bounds();
  Region inside = Region::Combine(region, Region::FromRect(whole), CombineMode::And);
  if (shown) {
    const Region gained = Region::Combine(inside, *shown, CombineMode::Diff);
    const Region lost = Region::Combine(*shown, inside, CombineMode::Diff);
    if (2 * (gained.Area() + lost.Area()) <= int64_t(RectWidth(whole)) * RectHeight(whole)) {
      SelectThroughRegion(FScreenBitmap, FPictureBitmap, FScreenBitmap, gained);
      SelectThroughRegion(FScreenBitmap, FSnapshotBitmap, FScreenBitmap, lost);
      FScreenRegion = std::move(inside);
      return;
    }
  }
  SelectThroughRegion(FScreenBitmap, FPictureBitmap, FSnapshotBitmap, inside);
  FScreenRegion = std::move(inside);
}

void TCustomTarnixscreen::DrawBuiltInFrame(const std::optional<Region>& shown) {
  // Only a pivot's frame drawn from the snapshot keeps the columns it drew known.
  TurnedColumns turned = std::exchange(FTurnedColumns, {});
  const bool fromSnapshot = FrameFromSnapshot();
  RestoreSnapshot(fromSnapshot ? Region::FromRect(FScreenBitmap.Bounds()) : FrameCover());
  const bool handlerBefore = bool(OnBeforeNewFrame);
  if (handlerBefore) OnBeforeNewFrame(*this, FPictureBitmap, FScreenBitmap);
  const TShowStyle style = FStyle;
  // Styles past the table only show the snapshot.
  if (style > kLastBuiltInStyle) {
    if (!handlerBefore) FScreenChanges.clear();
    return;
  }

  const Rect whole = FScreenBitmap.Bounds();
  RectPair compose{whole, whole};
  // Where this frame draws; the rest of the screen still holds the snapshot.
  std::vector<Rect> drawn;
  Region region;
  if (style == 0) {
    if (OnCustomDraw) {
      OnCustomDraw(*this, FPictureBitmap, FScreenBitmap);
    } else {
      // No animation: the whole picture at once, and the run ends at its next step. A reverse
      // run ends the same way (at 0), so that it cannot count down for ever.
      Draw(FScreenBitmap, 0, 0, FPictureBitmap);
      region = Region::FromRect(whole);
      FProgress.store(Reverse() ? 0 : 100, std::memory_order_relaxed);
    }
  } else if (style <= kLastRectStyle) {
    const RectStyleStep step = CurrentRectStep();
    for (int i = 0; i + 1 < step.Count; ++i) {
      DrawPair(FScreenBitmap, FPictureBitmap, step.Pairs[size_t(i)]);
      drawn.push_back(ReachOf(step.Pairs[size_t(i)], whole).Area);
      InvalidateFrameRect(step.Pairs[size_t(i)].Dest);
    }
    if (step.Count > 0) compose = step.Pairs[size_t(step.Count - 1)];
  } else {
    const FrameVariables v = ComputeFrameVariables(FPictureBitmap.Width(), FPictureBitmap.Height(), Progress(), Step());
    if (IsRegionStyle(style)) {
      region = BuildStyleRegion(style, v);
    } else if (fromSnapshot && IsFadeStyle(style) && !FPainting && Parent() && !OnAfterNewFrame) {
      FFadeOwed = v.p;  // the paint below draws it, or SettleFade after it
    } else if (fromSnapshot) {
      DrawPixelStyle(style, v, FScreenBitmap, FSnapshotBitmap, FPictureBitmap, &turned);
      FTurnedColumns = std::move(turned);
    } else if (Progress() != 100) {  // at 100 the whole picture covers what a pixel style draws
      DrawPixelStyle(style, v, FScreenBitmap, FScreenBitmap, FPictureBitmap);
    }
  }

  const uint8_t progress = Progress();
  if (progress == 100) {
    Draw(FScreenBitmap, 0, 0, FPictureBitmap);
  } else if (progress != 0) {
    if (style == 0 || IsRegionStyle(style)) {
      // A frame not restored takes every pixel outside the region from the snapshot.
      if (fromSnapshot)
        SelectRegionFrame(region, shown);
      else if (!region.IsEmpty())
        SelectThroughRegion(FScreenBitmap, FPictureBitmap, FScreenBitmap, region);
    } else if (style <= kLastRectStyle) {
      DrawPair(FScreenBitmap, FPictureBitmap, compose);
      drawn.push_back(ReachOf(compose, whole).Area);
    }
  }
  // Only a frame drawn by a rectangle style alone below 100 is known to have changed no more.
  if (style >= 1 && style <= kLastRectStyle && progress != 100 && !handlerBefore) FScreenChanges = std::move(drawn);
  InvalidateFrameRect(compose.Dest);
  if (OnAfterNewFrame) {
    FScreenChanges.assign(1, whole);
    FScreenRegion.reset();
    FTurnedColumns.clear();
    OnAfterNewFrame(*this, FPictureBitmap, FScreenBitmap);
  }
  // Every built-in frame reaches the screen before the next step is computed.
  if (!FPainting && Parent()) Parent()->Update();
  SettleFade();  // when the paint did not show the frame
}

void TCustomTarnixscreen::SettleFade() {
  if (FFadeOwed < 0) return;
  BlendBitmaps(FScreenBitmap, FSnapshotBitmap, FPictureBitmap, std::exchange(FFadeOwed, -1));
}

void TCustomTarnixscreen::DrawTableFrame(const std::optional<Region>& shown) {
  CanvasLock pictureLock(FPictureBitmap);
  CanvasLock screenLock(FScreenBitmap);
  CanvasLock snapshotLock(FSnapshotBitmap);
  const uint8_t progress = Progress();
  // A routine that draws the whole frame from a starting image of its own reads the snapshot
  // itself, unless a handler draws into the restored frame first: restoring would be wasted. A
  // reveal through a region is drawn as the region styles' frames are, over the frame before.
  const bool fromSnapshot = progress != 0 && progress != 100 && !OnBeforeNewFrame && !FScreenBitmap.Clip();
  const TEffectRegionProc frameRegion = fromSnapshot ? EffectFrameRegion(FStyle) : nullptr;
  const TEffectFrameProc fromStart = fromSnapshot ? EffectFrameFromStart(FStyle) : nullptr;
  if (fromStart)
    FScreenChanges.assign(1, FScreenBitmap.Bounds());  // until the frame is drawn completely
  else
    RestoreSnapshot({});
  if (OnBeforeNewFrame) OnBeforeNewFrame(*this, FPictureBitmap, FScreenBitmap);
  // The work bitmaps' size, not Picture's: Picture may have been replaced during the run, and a
  // routine given a larger size than its bitmaps would draw outside them.
  const int32_t w = FPictureBitmap.Width(), h = FPictureBitmap.Height();
  if (progress == 100) {
    Draw(FScreenBitmap, 0, 0, FPictureBitmap);
  } else if (progress != 0) {
    const FrameVariables v = ComputeFrameVariables(w, h, progress, Step());
    if (frameRegion)
      SelectRegionFrame(frameRegion(FPictureBitmap, w, h, v.sw, v.sh, progress), shown);
    else if (fromStart)
      fromStart(FScreenBitmap, FSnapshotBitmap, FPictureBitmap, w, h, v.sw, v.sh, progress);
    else if (TEffectProc routine = EffectTable[FStyle].Routine)
      routine(FScreenBitmap, FPictureBitmap, w, h, v.sw, v.sh, progress);
  }
  InvalidateFrameRect({0, 0, w, h});
  if (OnAfterNewFrame) {
    FScreenRegion.reset();
    OnAfterNewFrame(*this, FPictureBitmap, FScreenBitmap);
  }
}

}  // namespace tarnix

#include "transitions/Tarnixscreen.h"

#include <algorithm>

#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/Window.h"
#include "transitions/AnimateThread.h"

namespace tarnix {

TCustomTarnixscreen::TCustomTarnixscreen(EventLoop& loop, Window* parent) : GraphicControl(loop) {
  SetBounds(0, 0, 100, 100);
  FPicture.SetOnChange([this] { PictureChanged(); });
  FBgPicture.SetOnChange([this] { BgPictureChanged(); });
  SetParent(parent);
}

TCustomTarnixscreen::~TCustomTarnixscreen() {
  BeginDestroy();
  *FAlive = false;
  FWorkerThread = nullptr;
  // Destroyed from inside a worker's own call (a handler): that worker waits for the call to
  // return, so it cannot be waited for here. It is told the control is gone and frees itself.
  if (FServing) {
    const auto serving = std::find_if(FWorkers.begin(), FWorkers.end(), [this](const auto& w) { return w.get() == FServing; });
    if (serving != FWorkers.end()) {
      serving->release()->Orphan();
      FWorkers.erase(serving);
    }
  }
  EndWorkers();
  FPicture.SetOnChange({});
  FBgPicture.SetOnChange({});
}

// --- Properties -------------------------------------------------------------------------------

void TCustomTarnixscreen::SetPicture(const tarnix::Picture* value) {
  if (value)
    FPicture.Assign(*value);
  else
    FPicture.Clear();
}

void TCustomTarnixscreen::SetBgPicture(const tarnix::Picture* value) {
  if (value)
    FBgPicture.Assign(*value);
  else
    FBgPicture.Clear();
}

void TCustomTarnixscreen::SetBgMode(TBackgroundMode value) {
  if (value == FBgMode) return;
  FBgMode = value;
  if (FBgPicture.HasGraphic() && !FPainting) Invalidate();
}

void TCustomTarnixscreen::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (FAutoSize) ApplyAutoSize();
}

void TCustomTarnixscreen::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  if (FPicture.HasGraphic()) {
    UpdatePictureRect();
    if (CanInvalidate()) Invalidate();
  }
}

void TCustomTarnixscreen::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  if (CanInvalidate()) Invalidate();
}

void TCustomTarnixscreen::SetStretchFine(bool value) {
  if (value == FStretchFine) return;
  FStretchFine = value;
  if (CanInvalidate()) Invalidate();
}

void TCustomTarnixscreen::SetStep(uint16_t value) {
  FStep.store(std::clamp<uint16_t>(value, 1, 100), std::memory_order_relaxed);
}

void TCustomTarnixscreen::SetManual(bool value) {
  if (value == Manual()) return;
  FManual.store(value, std::memory_order_relaxed);
  if (!FBusy)
    FProgress.store(Reverse() ? 100 : 0, std::memory_order_relaxed);
  else if (!value)
    Animate();
}

void TCustomTarnixscreen::ApplyAutoSize() {
  if (FPicture.HasGraphic() && Align() == TAlign::alNone) SetClientSize(FPicture.Width(), FPicture.Height());
}

void TCustomTarnixscreen::PictureChanged() {
  if (Destroying()) return;
  if (FPicture.HasGraphic() && FAutoSize) ApplyAutoSize();
  if (OnChange) OnChange(*this);
}

void TCustomTarnixscreen::BgPictureChanged() {
  if (FBgMode != TBackgroundMode::bmNone && !FPainting) Invalidate();
}

// --- Running a transition ---------------------------------------------------------------------

void TCustomTarnixscreen::Execute() {
  if (FBusy || !FPicture.HasGraphic()) return;
  FBusy = true;
  try {
    PrepareFrames();
    if (!Manual()) Animate();
  } catch (...) {
    ReleaseTransitionBitmaps();
    FBusy = false;
    throw;
  }
}

void TCustomTarnixscreen::Animate() {
  if (FThreaded) {
    ReapWorkers();
    FWorkers.push_back(std::make_unique<TAnimateThread>(*this, FThreadPriority));
    FWorkerThread = FWorkers.back().get();
    return;
  }
  Clock& clock = Loop().GetClock();
  const std::shared_ptr<bool> alive = FAlive;
  bool done = false;
  do {
    const uint32_t t0 = clock.Ticks();
    NextFrame();
    if (!*alive) return;  // a handler destroyed the control
    done = Reverse() ? Progress() == 0 : Progress() == 100;
    if (done) break;
    // Keep the UI alive until the frame's time is over; Stop, Manual and input may arrive here.
    for (;;) {
      Loop().ProcessMessages();
      if (!*alive) return;
      const uint32_t elapsed = clock.Ticks() - t0;
      if (elapsed > Delay() || !FBusy || Manual() || Stopping()) break;
      Loop().WaitMessage(Delay() + 1 - elapsed);
    }
  } while (FBusy && !Manual() && !Stopping());
  // A Stop from inside the last step has already finished the run.
  if (done && FBusy) TransitionFinished();
}

void TCustomTarnixscreen::WorkerStep(TAnimateThread& worker) {
  if (FWorkerThread != &worker) return;
  ServeWorker(worker, [this] { NextFrame(); });
}

void TCustomTarnixscreen::WorkerFinished(TAnimateThread& worker) {
  if (FWorkerThread == &worker) ServeWorker(worker, [this] { TransitionFinished(); });
}

void TCustomTarnixscreen::ServeWorker(TAnimateThread& worker, const std::function<void()>& call) {
  const std::shared_ptr<bool> alive = FAlive;
  FServing = &worker;
  try {
    call();
  } catch (...) {
    if (*alive) FServing = nullptr;
    throw;
  }
  if (*alive) FServing = nullptr;
}

void TCustomTarnixscreen::TransitionFinished() {
  FWorkerThread = nullptr;
  if (!Stopping() && Manual()) return;
  FBusy = false;
  ReleaseTransitionBitmaps();
  if (!Destroying() && !Stopping() && OnComplete) OnComplete(*this);
}

void TCustomTarnixscreen::Stop() {
  if (!FBusy || Stopping()) return;
  FStopping.store(true, std::memory_order_relaxed);
  struct Reset {
    std::atomic<bool>& flag;
    ~Reset() { flag.store(false, std::memory_order_relaxed); }
  } reset{FStopping};
  if (FWorkerThread && FServing != FWorkerThread) {
    EndWorkers();
  } else {
    // Without a worker, or from inside the worker's own step (its handlers), where waiting for it
    // would wait for ourselves: finish here; the worker sees it is no longer WorkerThread and ends.
    if (FWorkerThread) FWorkerThread->Terminate();
    TransitionFinished();
  }
}

void TCustomTarnixscreen::EndWorkers() {
  for (auto& w : FWorkers) w->Terminate();
  Loop().WaitUntil([this] {
    return std::all_of(FWorkers.begin(), FWorkers.end(), [](const auto& w) { return w->Ended(); });
  });
  FWorkers.clear();
}

void TCustomTarnixscreen::ReapWorkers() {
  std::erase_if(FWorkers, [](const auto& w) {
    if (!w->Ended()) {
      w->Terminate();  // a run that was left behind must not step again
      return false;
    }
    return true;
  });
}

void TCustomTarnixscreen::ReleaseTransitionBitmaps() { FHasTransitionBitmaps = false; }

void TCustomTarnixscreen::Clear() {
  if (FBusy || FScreenBitmap.Empty()) return;
  // A frame being drawn into the bitmap holds its lock; never pull the bitmap from under it.
  if (!FScreenBitmap.TryLock()) return;
  FScreenBitmap.Unlock();
  SettleBackBuffer();
  FScreenBitmap.SetSize(0, 0, Color());
  Invalidate();
}

// --- Messages ---------------------------------------------------------------------------------

void TCustomTarnixscreen::Resized() {
  if (FPicture.HasGraphic()) {
    UpdatePictureRect();
    if (CanInvalidate()) Invalidate();
  }
}

void TCustomTarnixscreen::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TCustomTarnixscreen::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(*this);
}

}  // namespace tarnix

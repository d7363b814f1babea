#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bilinear.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Overlay.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/Region.h"
#include "toolkit/gfx/Text.h"
#include "toolkit/ui/GraphicControl.h"
#include "transitions/DecodedPictureCache.h"
#include "transitions/PictureReadAhead.h"
#include "transitions/PixelStyles.h"
#include "transitions/RectStyles.h"

namespace tarnix {

class EventLoop;
class Window;
class TAnimateThread;
class TCustomTarnixscreen;

// Decodes a picture file as the request says; formats with transparency are flattened onto its
// Backdrop. Raises TGraphicError for a file that gives no picture, except a JPEG that does not
// exist, which gives nothing (not Loaded). Touches nothing shared: runs on any thread.
DecodedPicture DecodePictureFile(const DecodeRequest& request);

// A transition style number: 0 no animated transition, 1..127 drawn by the control itself,
// 128..172 drawn by the effect table's routines; larger values draw nothing but the snapshot.
using TShowStyle = uint8_t;

enum class TBackgroundMode : uint8_t { bmNone = 0, bmTiled = 1, bmStretched = 2, bmCentered = 3 };

enum class TThreadPriority : uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Does nothing at run time.
class TAbout {};

using TNotifyEvent = std::function<void(TCustomTarnixscreen& Sender)>;
// Picture is the new picture of the running transition, Screen the frame being composed.
using TCustomDrawEvent = std::function<void(TCustomTarnixscreen& Sender, const Bitmap& Picture, Bitmap& Screen)>;

// The windowless control that shows one picture at a time and moves from what is on screen to
// the next picture through an animated transition. All of it is used on the UI thread; during a
// threaded run a TAnimateThread only keeps time and hands each step to the UI thread.
class TCustomTarnixscreen : public GraphicControl {
 public:
  explicit TCustomTarnixscreen(EventLoop& loop, Window* parent = nullptr);
  ~TCustomTarnixscreen() override;

  // --- Properties -------------------------------------------------------------------------
  tarnix::Picture& Picture() { return FPicture; }
  const tarnix::Picture& Picture() const { return FPicture; }
  // Copies value into the owned picture (nullptr clears it); PictureChanged follows.
  void SetPicture(const tarnix::Picture* value);
  tarnix::Picture& BgPicture() { return FBgPicture; }
  const tarnix::Picture& BgPicture() const { return FBgPicture; }
  void SetBgPicture(const tarnix::Picture* value);

  TBackgroundMode BgMode() const { return FBgMode; }
  void SetBgMode(TBackgroundMode value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool StretchFine() const { return FStretchFine; }
  void SetStretchFine(bool value);
  bool Threaded() const { return FThreaded; }
  void SetThreaded(bool value) { FThreaded = value; }
  TThreadPriority ThreadPriority() const { return FThreadPriority; }
  void SetThreadPriority(TThreadPriority value) { FThreadPriority = value; }
  bool Manual() const { return FManual.load(std::memory_order_relaxed); }
  void SetManual(bool value);
  TShowStyle Style() const { return FStyle; }
  void SetStyle(TShowStyle value) { FStyle = value; }
  uint16_t Step() const { return FStep.load(std::memory_order_relaxed); }
  // 0 is stored as 1, values above 100 as 100.
  void SetStep(uint16_t value);
  uint16_t Delay() const { return FDelay.load(std::memory_order_relaxed); }
  void SetDelay(uint16_t value) { FDelay.store(value, std::memory_order_relaxed); }
  uint8_t Progress() const { return FProgress.load(std::memory_order_relaxed); }
  // Draws the frame for the new progress while a transition is prepared; values above 100
  // become 100 (and below 0 become 0).
  void SetProgress(int32_t value);
  bool Reverse() const { return FReverse.load(std::memory_order_relaxed); }
  void SetReverse(bool value) { FReverse.store(value, std::memory_order_relaxed); }
  bool Busy() const { return FBusy; }

  TAbout* About = nullptr;

  // --- Events -----------------------------------------------------------------------------
  TNotifyEvent OnChange, OnProgress, OnComplete;
  TCustomDrawEvent OnCustomDraw;
  TNotifyEvent OnMouseEnter, OnMouseLeave;
  TCustomDrawEvent OnBeforeNewFrame, OnAfterNewFrame;

  // --- Operations -------------------------------------------------------------------------
  // Starts a transition from what is on screen to Picture(); nothing when Busy or no picture.
  void Execute();
  // Ends a running transition at once, without OnComplete.
  void Stop();
  // When idle, drops the shown picture so that the next paint shows only the background.
  void Clear();

  // --- State, read only ---------------------------------------------------------------------
  const Bitmap& ScreenBitmap() const { return FScreenBitmap; }
  // The back buffer with every frame pixel it owes written (see Paint).
  const Bitmap& BackBuffer();
  // Where ScreenBitmap sits in the client area when not stretched.
  Rect PictureRect() const { return FPictureRect; }
  TAnimateThread* WorkerThread() const { return FWorkerThread; }
  bool Painting() const { return FPainting; }
  bool Stopping() const { return FStopping.load(std::memory_order_relaxed); }

  // --- Picture preparation (PicturePreparation.cpp) ------------------------------------------
  // Public settings; each LoadPicture uses the values they hold at that moment.
  Rect PictureArea{};  // the fitted picture's rectangle (0, 0, width, height)
  bool PrepareOnLoad = true;
  // 0 shrink larger pictures keeping proportions, 1 crop larger pictures centred, 2 scale every
  // picture to fit keeping proportions, 3 scale every picture to cover the control keeping
  // proportions and crop it centred, anything else no fitting.
  uint8_t FitMode = 0;
  std::unique_ptr<tarnix::Picture> PreviousPicture;  // the last prepared picture before padding
  bool PadToClient = false;
  std::string CaptionText;
  Font CaptionFont;
  // 0 none, 1 below the picture, 2 above it, 4 top of the control, 5 at (CaptionX, CaptionY),
  // 3 and any other value bottom of the control.
  uint8_t CaptionPosition = 0;
  int32_t CaptionX = 0, CaptionY = 0;
  bool RandomPosition = false;
  bool Transparent = false;   // Paint leaves pixels of TransparentColor undrawn
  TColor TransparentColor = 0;
  uint8_t BackdropMode = 0;   // 0 on Color, 1 on BackdropPicture tiled, 2 stretched
  std::unique_ptr<tarnix::Picture> BackdropPicture;
  // A picture smaller than the control is placed on a blurred, darkened copy of itself that
  // covers the control, in place of Color or BackdropPicture.
  bool BackdropBlur = false;
  // Each picture is prepared to move while it rests: made control-sized, with a start and an end
  // rectangle chosen at random between 100 % and 115 % zoom that lie at least 5 % of the
  // control's diagonal apart or differ in zoom by at least 5 %. The prepared picture is the start
  // frame, so the transition ends where the motion begins; the caption stays where it is.
  bool PanZoom = false;

  // Loads the file into Picture() and, with PrepareOnLoad, prepares it; swallows every failure.
  // False when the file gave no picture (Picture() keeps what it held; Failure, when given,
  // receives why).
  bool LoadPicture(const std::string& FileName, std::string* Failure = nullptr);
  // Decodes FileName on a worker as LoadPicture would decode it now (the wanted size, FitMode,
  // Color), so that the next LoadPicture, when it asks for that file with the same values, takes
  // the decoded picture instead of decoding it; a LoadPicture of anything else decodes as usual
  // and drops the read-ahead. Its failure is LoadPicture's, when that comes.
  // A picture kept from an earlier load (the file unchanged on disk) is not read ahead again.
  void ReadAhead(const std::string& FileName);
  PictureReadAhead& ReadAheadWorker() { return FReadAhead; }
  // How LoadPicture decodes FileName with the settings as they are now.
  DecodeRequest LoadRequest(const std::string& FileName) const;
  // The pictures LoadPicture decoded, kept for their next showing: a load or read-ahead of a file
  // with the same request, the same size and modification time on disk, takes a copy instead of
  // decoding. At most 96 MiB of pixels, the least recently used going first; freed with the control.
  static constexpr size_t kDecodedPictureBound = size_t(96) << 20;
  DecodedPictureCache& DecodedPictures() { return FDecodedPictures; }
  void FitToControl();
  void ComposeOnBackdrop();
  void AddCaption();
  void PadToPrevious();

  // --- Pan and zoom of the resting picture (PanZoom.cpp) -------------------------------------
  // The last picture LoadPicture prepared moves: it is control-sized and has its rectangles.
  bool PanZoomReady() const { return FPanZoomReady; }
  // Where the motion starts and ends, in pixels of the control-sized picture.
  SourceRect PanZoomFrom() const { return FPanFrom; }
  SourceRect PanZoomTo() const { return FPanTo; }
  // While idle with that picture on screen, draws it at fraction t of its motion (0 the start, 1
  // the end, in a straight line at even speed) into ScreenBitmap, lays the caption over it, and
  // shows the frame at once. Nothing when no such picture is shown.
  void DrawPanZoomFrame(double t);

  // --- Geometry helpers ---------------------------------------------------------------------
  // The largest rectangle of P's proportions centred in C.
  static Rect FitRect(const Rect& P, const Rect& C);
  // Tiles graphic over R from R's top-left corner; tiles reaching past R are clipped by canvas only.
  static void TileGraphic(Bitmap& canvas, const Rect& R, const tarnix::Picture& graphic);

 protected:
  virtual void PictureChanged();
  void BgPictureChanged();
  void ApplyAutoSize();

  void PrepareFrames();
  void Animate();
  // The step rule: one Step toward the end, written through SetProgress.
  void NextFrame();
  void DrawFrame();
  void TransitionFinished();

  void UpdatePictureRect();
  // R in picture coordinates.
  void InvalidateFrameRect(Rect R);

  // Composes background and frame into BackBuffer and draws it on Canvas (the parent's surface)
  // at the control's position.
  virtual void Paint(Bitmap& Canvas);

  void PaintMessage(Bitmap& surface) override;
  void Resized() override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  friend class TAnimateThread;
  // shown: the region of the frame before, when ScreenBitmap still holds exactly that frame.
  void DrawBuiltInFrame(const std::optional<Region>& shown);
  // Writes the frame of a region style from the snapshot and the picture.
  void SelectRegionFrame(const Region& region, const std::optional<Region>& shown);
  void DrawTableFrame(const std::optional<Region>& shown);
  RectStyleStep CurrentRectStep() const;
  // Fits Picture by the proportions pw x ph: its own size, which a reduced JPEG decode rounds.
  void FitToControl(int32_t pw, int32_t ph);
  // Makes Picture the control-sized start frame of its motion, keeping the picture to move.
  void PreparePanZoom();
  // Records the caption as an overlay for the moving frames.
  void RecordCaptionOverlay();
  Region FrameCover() const;
  bool FrameFromSnapshot() const;
  // Brings ScreenBitmap back to the snapshot outside cover, copying only what frames changed.
  void RestoreSnapshot(const Region& cover);
  void ReleaseTransitionBitmaps();
  // Writes the frame pixels that paints drew straight onto the canvas into BackBuffer.
  void SettleBackBuffer();
  // Blends the fade frame that ScreenBitmap owes into it.
  void SettleFade();
  // Color and the background picture into BackBuffer, within its clip.
  void PaintBackground();
  // A worker's step and its end, run on the UI thread through Synchronize. A worker that is no
  // longer WorkerThread (its run ended early) neither steps nor finishes the transition again.
  void WorkerStep(TAnimateThread& worker);
  void WorkerFinished(TAnimateThread& worker);
  // Runs a worker's call with FServing set to that worker.
  void ServeWorker(TAnimateThread& worker, const std::function<void()>& call);
  // Asks every worker to end and waits for them, serving their calls to the UI thread.
  void EndWorkers();
  // Joins the workers whose threads have ended.
  void ReapWorkers();
  // The client area the picture appears in: PictureRect, or its stretched place.
  Rect PictureTarget() const;
  bool CanInvalidate() const { return !FPainting && !FScreenBitmap.Empty(); }

  tarnix::Picture FPicture;
  tarnix::Picture FBgPicture;
  TBackgroundMode FBgMode = TBackgroundMode::bmTiled;
  bool FAutoSize = true;
  bool FCenter = false;
  bool FStretch = false;
  bool FStretchFine = false;
  bool FThreaded = true;
  TThreadPriority FThreadPriority = TThreadPriority::tpNormal;
  // Read by the worker between steps, hence atomic.
  std::atomic<bool> FManual{false};
  TShowStyle FStyle = 101;
  std::atomic<uint16_t> FStep{4};
  std::atomic<uint16_t> FDelay{30};
  std::atomic<uint8_t> FProgress{0};
  std::atomic<bool> FReverse{false};
  bool FBusy = false;
  Bitmap FScreenBitmap;
  TAnimateThread* FWorkerThread = nullptr;
  bool FPainting = false;
  Bitmap FBackBuffer;
  // Client area where BackBuffer should hold ScreenBitmap (placed at PictureRect) but does not
  // yet: paints copy a plain frame to the canvas alone.
  Region FBackBufferOwed;
  // The progress of a fade frame that ScreenBitmap does not hold yet, else -1: the paint that
  // follows the frame blends it into ScreenBitmap and the canvas in one pass, which saves reading
  // the whole frame again. Owed only within the frame's own drawing, never after it.
  int32_t FFadeOwed = -1;
  std::atomic<bool> FStopping{false};
  // Exist only while Busy (HasTransitionBitmaps); their memory is kept between transitions.
  Bitmap FSnapshotBitmap;
  Bitmap FPictureBitmap;
  bool FHasTransitionBitmaps = false;
  // Where ScreenBitmap may differ from SnapshotBitmap: what the last frame drew, or all of it.
  std::vector<Rect> FScreenChanges;
  // When known: ScreenBitmap holds PictureBitmap inside this region and SnapshotBitmap outside it,
  // as the last frame of a region style drawn from the snapshot left it.
  std::optional<Region> FScreenRegion;
  // When known (a row for every row): ScreenBitmap holds SnapshotBitmap outside these columns, as
  // the last frame of a pivot left it.
  TurnedColumns FTurnedColumns;
  Rect FPictureRect{};
  // Draws the blurred backdrops and the frames of pan and zoom; its memory is kept from one use
  // to the next.
  BilinearScaler FScaler;
  // The moving picture without its caption, the caption recorded to be laid over each frame,
  // and the motion's two rectangles.
  Bitmap FPanZoomSource;
  Overlay FCaptionOverlay;
  SourceRect FPanFrom, FPanTo;
  bool FPanZoomReady = false;
  // Worker objects outlive their runs (WorkerThread is none again) until their threads are
  // joined: at the next run, in Stop, or on destruction.
  std::vector<std::unique_ptr<TAnimateThread>> FWorkers;
  // The worker whose step or end the UI thread is running now (none outside its calls). That
  // worker waits for the call to return, so Stop and destruction must not wait for it.
  TAnimateThread* FServing = nullptr;
  // False once the control is destroyed; a routine that calls a handler keeps a copy to learn
  // whether the handler destroyed the control, and then touches nothing of it.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  DecodedPictureCache FDecodedPictures{kDecodedPictureBound};
  // The stamp of the file read ahead last, taken before its decode began (none: unreadable).
  std::optional<FileStamp> FReadAheadStamp;
  // Last, so that its worker ends before anything else of the control goes.
  PictureReadAhead FReadAhead{DecodePictureFile};
};

// The published control.
class TTarnixscreen final : public TCustomTarnixscreen {
 public:
  using TCustomTarnixscreen::TCustomTarnixscreen;
};

// Loads a picture file into picture, using Control's Color to flatten formats with transparency.
// Failures propagate.
void LoadPictureFile(TCustomTarnixscreen& Control, Picture& Picture, const std::string& FileName);

// Draws Control's CaptionText onto a canvas of the control's size at its CaptionPosition.
void DrawCaption(TCustomTarnixscreen& Control, Bitmap& Canvas);

}  // namespace tarnix

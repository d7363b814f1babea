// Preparing a picture for the screen before its transition: loading, fitting to the control,
// placing on the backdrop, the caption, and the padding that covers the previous picture.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "toolkit/base/Random.h"
#include "toolkit/gfx/BlurredCover.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/Text.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// The extension with its dot, upper-cased; empty when the file name has none.
std::string UpperExtension(const std::string& fileName) {
  const size_t at = fileName.find_last_of("./");
  if (at == std::string::npos || fileName[at] != '.') return {};
  std::string ext = fileName.substr(at);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return ext;
}

// Offset of a picture of extent `size` centred in `extent` (negative when it is larger).
int32_t Centred(int32_t extent, int32_t size) { return (extent - size) / 2; }

// The size a pw x ph picture is stretched to when fitted into w x h keeping its proportions.
PictureSize Fitted(int32_t pw, int32_t ph, int32_t w, int32_t h) {
  const double xRatio = double(pw) / w, yRatio = double(ph) / h;
  if (xRatio > yRatio) return {w, int32_t(std::trunc(ph / xRatio))};
  return {int32_t(std::trunc(pw / yRatio)), h};
}

// The size a pw x ph picture is stretched to when it covers w x h keeping its proportions.
PictureSize Covering(int32_t pw, int32_t ph, int32_t w, int32_t h) {
  const double scale = std::max(double(w) / pw, double(h) / ph);
  return {std::max(w, int32_t(std::lround(pw * scale))), std::max(h, int32_t(std::lround(ph * scale)))};
}

// One axis of the centred crop: a larger picture is cut around its middle, a smaller one is
// centred whole. From is where the copied span starts in the picture, To where it lands.
struct CropSpan {
  int32_t From, To, Length;
};
CropSpan CropAxis(int32_t picture, int32_t control) {
  if (picture > control) return {Centred(picture, control), 0, control};
  return {0, Centred(control, picture), picture};
}

}  // namespace

// A picture may be decoded at a reduced size, one that fitting into the wanted size, or covering
// it, still shrinks or keeps; its own size then differs from the decoded one. A JPEG takes the
// nearest DCT scale above the fitted size, a WebP the fitted size itself.
DecodedPicture DecodePictureFile(const DecodeRequest& request) {
  DecodedPicture result;
  const std::string& fileName = request.File;
  const int32_t wantWidth = request.WantWidth, wantHeight = request.WantHeight;
  const bool cover = request.Cover;
  tarnix::Picture& picture = result.Picture;
  const std::string ext = UpperExtension(fileName);
  if (ext == ".JPG" || ext == ".JPEG") {
    Bitmap decoded;
    LoadJpegToBitmap(decoded, fileName, wantWidth, wantHeight, &result.Own, cover);
    if (decoded.Empty()) return result;
    picture.Assign(std::move(decoded));
    result.Loaded = true;
    return result;
  }
  // A drawing is drawn at the size it is shown at: fitted as the fit mode fits (enlarged only by
  // "Stretch to Screen"), so that it stays sharp; its own size is then the drawn one.
  if (ext == ".GIF")
    LoadGifToBitmap(picture, fileName);
  else if (ext != ".SVG" || !LoadScalablePicture(picture, fileName, wantWidth, wantHeight, request.EnlargeDrawing)) {
    ShownSize shown;
    if (wantWidth > 0 && wantHeight > 0)
      shown = [=](PictureSize size) {
        return (cover ? Covering : Fitted)(size.Width, size.Height, wantWidth, wantHeight);
      };
    picture.LoadFromFile(fileName, shown, &result.Own);
  }
  if (result.Own.Width <= 0) result.Own = {picture.Width(), picture.Height()};
  // Every other format becomes a plain bitmap whose transparent parts show the control's colour.
  if (ext != ".BMP") picture.Flatten(request.Backdrop);
  result.Loaded = true;
  return result;
}

void LoadPictureFile(TCustomTarnixscreen& Control, Picture& Picture, const std::string& FileName) {
  DecodedPicture decoded = DecodePictureFile({FileName, 0, 0, false, Control.FitMode == 2, Control.Color()});
  if (decoded.Loaded) Picture.Assign(std::move(decoded.Picture));
}

DecodeRequest TCustomTarnixscreen::LoadRequest(const std::string& FileName) const {
  // Fitting modes 0, 2 and 3 only ever shrink a large picture to the control, so a large JPEG
  // need not be decoded beyond that size (the decoder keeps a scale that the fit still shrinks
  // or keeps: within the control, or covering it).
  const bool scaled = PrepareOnLoad && (FitMode == 0 || FitMode == 2 || FitMode == 3);
  return {FileName, scaled ? Width() : 0, scaled ? Height() : 0, FitMode == 3, FitMode == 2, Color()};
}

void TCustomTarnixscreen::ReadAhead(const std::string& FileName) {
  DecodeRequest request = LoadRequest(FileName);
  std::optional<FileStamp> stamp = StampOf(FileName);
  if (stamp && FDecodedPictures.Holds(request, *stamp)) return;
  FReadAheadStamp = stamp;
  FReadAhead.Ask(std::move(request));
}

bool TCustomTarnixscreen::LoadPicture(const std::string& FileName, std::string* Failure) {
  PictureSize own;
  bool loaded = false;
  try {
    const DecodeRequest request = LoadRequest(FileName);
    // Stamped before the decode, so that a file rewritten during it is decoded afresh next time.
    const std::optional<FileStamp> stamp = StampOf(FileName);
    std::optional<DecodedPicture> decoded;
    if (stamp) decoded = FDecodedPictures.Find(request, *stamp);
    if (!decoded) {
      // What was read ahead is the file as it was when asked.
      std::optional<FileStamp> decodedStamp = FReadAheadStamp;
      decoded = FReadAhead.Take(request);
      if (!decoded) {
        decoded = DecodePictureFile(request);
        decodedStamp = stamp;
      }
      if (decodedStamp) FDecodedPictures.Keep(request, *decodedStamp, *decoded);
    }
    loaded = decoded->Loaded;
    // A JPEG that does not exist leaves the picture held before, with its size.
    own = loaded ? decoded->Own : PictureSize{FPicture.Width(), FPicture.Height()};
    if (loaded) FPicture.Assign(std::move(decoded->Picture));
  } catch (const std::exception& error) {
    if (Failure) *Failure = error.what();
    return false;
  } catch (...) {
    if (Failure) *Failure = "unknown error";
    return false;
  }
  if (!loaded && Failure) *Failure = "no such file";
  try {
    // A missing JPEG leaves the picture held before, which is prepared again. Without a picture
    // there is nothing to prepare (and no proportions to fit).
    if (!PrepareOnLoad || !FPicture.HasGraphic()) return loaded;
    FitToControl(own.Width, own.Height);
    PictureArea = {0, 0, FPicture.Width(), FPicture.Height()};
    ComposeOnBackdrop();
    // A picture held from before carries its caption already; it stands still.
    FPanZoomReady = false;
    FCaptionOverlay.Clear();
    if (PanZoom && loaded) PreparePanZoom();
    AddCaption();
    if (!PreviousPicture) PreviousPicture = std::make_unique<tarnix::Picture>(FPicture);
    PadToPrevious();
  } catch (...) {
    // The next transition shows the picture as far as its preparation got.
  }
  return loaded;
}

void TCustomTarnixscreen::FitToControl() { FitToControl(FPicture.Width(), FPicture.Height()); }

void TCustomTarnixscreen::FitToControl(int32_t pw, int32_t ph) {
  if (!FPicture.HasGraphic()) return;
  const int32_t w = Width(), h = Height();
  const bool larger = pw > w || ph > h;
  if (FitMode == 2 || (FitMode == 0 && larger)) {
    const PictureSize size = Fitted(pw, ph, w, h);
    // A picture its decoder scaled to the fitted size already is kept: the stretch would only copy it.
    if (size.Width == FPicture.Width() && size.Height == FPicture.Height() && !FPicture.HasAlpha()) return;
    Bitmap fitted(size.Width, size.Height, Color());
    SmoothStretchDraw(fitted, fitted.Bounds(), FPicture.GetBitmap());
    FPicture.Assign(std::move(fitted));
  } else if (FitMode == 3) {
    // Scaled to cover the control keeping its proportions, the overflow cut off around the centre:
    // the stretch's destination reaches past the control on one axis and is clipped there.
    const PictureSize size = Covering(pw, ph, w, h);
    const int32_t cw = size.Width, ch = size.Height;
    Bitmap covered(w, h, Color());
    SmoothStretchDraw(covered, {Centred(w, cw), Centred(h, ch), Centred(w, cw) + cw, Centred(h, ch) + ch},
                      FPicture.GetBitmap());
    FPicture.Assign(std::move(covered));
  } else if (FitMode == 1 && larger) {
    const CropSpan x = CropAxis(pw, w), y = CropAxis(ph, h);
    // On a blurred backdrop only the part that shows is kept: the backdrop then fills the sides
    // a narrower axis leaves, where the picture would otherwise be centred on Color.
    const Rect to = BackdropBlur ? Rect{0, 0, x.Length, y.Length} : Rect{x.To, y.To, x.To + x.Length, y.To + y.Length};
    Bitmap cropped(BackdropBlur ? x.Length : w, BackdropBlur ? y.Length : h, Color());
    CopyRect(cropped, to, FPicture.GetBitmap(), {x.From, y.From, x.From + x.Length, y.From + y.Length});
    FPicture.Assign(std::move(cropped));
  }
}

void TCustomTarnixscreen::ComposeOnBackdrop() {
  const int32_t pw = FPicture.Width(), ph = FPicture.Height();
  const int32_t w = Width(), h = Height();
  const bool smaller = pw < w || ph < h;
  const bool random = RandomPosition && smaller;
  const bool blur = BackdropBlur && smaller;
  if (!random && !blur && BackdropMode == 0) return;
  Bitmap composed(w, h, Color());
  const bool hasBackdrop = BackdropPicture && BackdropPicture->HasGraphic();
  if (blur)
    BlurredCover(composed, FPicture.GetBitmap(), FScaler);
  else if (BackdropMode == 1 && hasBackdrop)
    FillPattern(composed, composed.Bounds(), BackdropPicture->GetBitmap());
  else if (BackdropMode == 2 && hasBackdrop)
    SmoothStretchDraw(composed, composed.Bounds(), BackdropPicture->GetBitmap());
  int32_t x = Centred(w, pw), y = Centred(h, ph);
  if (random) {
    // Drawn in this order (x first) so a given generator state always gives the same place. Along
    // an axis where the picture is larger than the control it stays centred.
    if (pw < w) x = Random(w - pw);
    if (ph < h) y = Random(h - ph);
  }
  Draw(composed, x, y, FPicture.GetBitmap());
  FPicture.Assign(std::move(composed));
}

void TCustomTarnixscreen::AddCaption() {
  if (CaptionText.empty() || CaptionPosition == 0) return;
  const int32_t w = Width(), h = Height();
  Bitmap captioned(w, h, Color());
  Draw(captioned, Centred(w, FPicture.Width()), Centred(h, FPicture.Height()), FPicture.GetBitmap());
  DrawCaption(*this, captioned);
  FPicture.Assign(std::move(captioned));
  if (FPanZoomReady) RecordCaptionOverlay();
}

namespace {

struct CaptionPlace {
  int32_t x, y;
  TextSize text;
};

CaptionPlace PlaceCaption(const TCustomTarnixscreen& Control) {
  const TextSize text = TextExtent(Control.CaptionFont, Control.CaptionText);
  const int32_t w = Control.Width(), h = Control.Height();
  int32_t x, y;
  if (Control.CaptionPosition == 5) {
    x = std::max(Control.CaptionX, 0);
    y = std::max(Control.CaptionY, 0);
    if (x > w) x = w - text.cx;
    if (y > h) y = h - text.cy;
  } else {
    const int32_t th = text.cy + 10;
    const int32_t areaHeight = RectHeight(Control.PictureArea);
    const int32_t top = (h - areaHeight) / 2;  // where a vertically centred picture begins
    switch (Control.CaptionPosition) {
      case 1: y = top + areaHeight + 10; break;
      case 2: y = top - th; break;
      case 4: y = 10; break;
      default: y = h - th; break;
    }
    y = std::max(y, 10);
    y = std::min(y, h - th);  // the bottom limit wins on a control too low for both
    x = std::max((w - text.cx) / 2, 0);
  }
  return {x, y, text};
}

}  // namespace

void DrawCaption(TCustomTarnixscreen& Control, Bitmap& Canvas) {
  if (Control.CaptionText.empty() || Control.CaptionPosition == 0) return;
  CanvasLock lock(Canvas);
  const CaptionPlace at = PlaceCaption(Control);
  TextOut(Canvas, at.x, at.y, Control.CaptionText, Control.CaptionFont);
}

void TCustomTarnixscreen::RecordCaptionOverlay() {
  const CaptionPlace at = PlaceCaption(*this);
  // The letters' edge, italic overhangs and lines stay well within half a line around the text.
  const int32_t margin = at.text.cy / 2 + 3;
  FCaptionOverlay.Begin(IntersectRect({at.x - margin, at.y - margin, at.x + at.text.cx + margin, at.y + at.text.cy + margin},
                                      {0, 0, Width(), Height()}));
  const Rect box = FCaptionOverlay.Box();
  for (Bitmap* layer : {&FCaptionOverlay.OverBlack(), &FCaptionOverlay.OverWhite()})
    TextOut(*layer, at.x - box.Left, at.y - box.Top, CaptionText, CaptionFont);
}

void TCustomTarnixscreen::PadToPrevious() {
  if (BackdropMode != 0) return;  // backdrop pictures are control-sized already
  const int32_t pw = FPicture.Width(), ph = FPicture.Height();
  const Rect reference = PadToClient        ? ClientRect()
                         : PreviousPicture ? Rect{0, 0, PreviousPicture->Width(), PreviousPicture->Height()}
                                           : Rect{};
  const int32_t rw = RectWidth(reference), rh = RectHeight(reference);
  // A picture smaller than the previous one gets a border of Color, so that the transition,
  // which repaints only the new picture's area, also covers what is left of the previous one.
  // A moving picture is control-sized already, and its frames are drawn at that size.
  const bool pad = !FPanZoomReady && (PadToClient || rw > pw || rh > ph);
  Bitmap padded;
  if (pad) {
    padded.SetSize(std::max(pw, rw) + 3, std::max(ph, rh) + 3, Color());
    Draw(padded, Centred(padded.Width(), pw) + 1, Centred(padded.Height(), ph) + 1, FPicture.GetBitmap());
  }
  PreviousPicture = std::make_unique<tarnix::Picture>(FPicture);
  if (pad) FPicture.Assign(std::move(padded));
}

}  // namespace tarnix

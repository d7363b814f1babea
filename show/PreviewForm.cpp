/*
 * Makes the window of a preview and fills it with either the running slideshow or one still
 * picture. The window goes to a form's constructor, which uses it at once, so a null one must be
 * caught before; FormShow then starts the content. Both forms share a base that handles closing.
 */
#include "show/PreviewForm.h"

#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "platform/TextRoutines.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {

namespace {
// The forms' own client size, used when there is no host window.
constexpr int32_t kDesignWidth = 320, kDesignHeight = 240;
}  // namespace

std::unique_ptr<TopWindow> CreatePreviewWindow(Display& display, const char* caption) {
  if (ParentWindow != 0) return display.CreateChildWindow(ParentWindow);
  const Rect primary = display.Monitors().front();
  // Centred on the first monitor: on one of 1920 x 1080 at 0, 0 the window starts at 800, 420.
  const int32_t left = primary.Left + (RectWidth(primary) - kDesignWidth) / 2;
  const int32_t top = primary.Top + (RectHeight(primary) - kDesignHeight) / 2;
  auto window = display.CreateTopWindow({{left, top, left + kDesignWidth, top + kDesignHeight}, false, caption});
  window->Show();
  return window;
}

TPreviewBase::TPreviewBase(std::unique_ptr<TopWindow> window) : TForm(std::move(window)) {
  Window().OnCloseRequest = [this] {
    Window().Hide();
    // With no handler set, closing only hides the window.
    if (OnClosed) OnClosed();
  };
}

TPreviewForm::TPreviewForm(std::unique_ptr<TopWindow> window) : TPreviewBase(std::move(window)) {}

void TPreviewForm::FormShow() { Runner = std::make_unique<TRunTarnixscreen>(*this, true); }

TCommercePreviewForm::TCommercePreviewForm(std::unique_ptr<TopWindow> window) : TPreviewBase(std::move(window)) {
  Label1Font.Name = "MS Sans Serif";
  Label1Font.Size = 10;  // 13 pixels at 96 dpi
  Label1Font.Bold = true;
  Label1Font.Color = 0xFFFFFF;
  Window().SetOnPaint([this](Bitmap& surface, const Rect&) { Paint(surface); });
}

void TCommercePreviewForm::FormShow() {
  try {
    Image1.LoadFromFile(SaverSetting.Build_StaticImage);
  } catch (...) {
    // Drops whatever a failed load left behind, so that Paint shows the name on black without a
    // picture.
    Image1.Clear();
    Label1Caption = SaverDisplayName();
    Label1Visible = true;
  }
  Window().InvalidateAll();
}

void TCommercePreviewForm::Paint(Bitmap& surface) {
  // Black goes first, since the picture has fixed bounds and need not cover the window; the label
  // goes last to lie on top.
  FillRect(surface, Window().ClientRect(), 0);
  if (Image1.HasGraphic()) StretchDraw(surface, Image1Bounds, Image1.GetBitmap());
  if (Label1Visible) TextOut(surface, Label1Left, Label1Top, Label1Caption, Label1Font);
}

std::string SaverDisplayName() {
  std::string path = ProgramFile;
  if (ExtractFileName(path).find('~') != std::string::npos) path = ShellDisplayName(path);
  return FileNameWithoutExt(path);
}

}  // namespace tarnix

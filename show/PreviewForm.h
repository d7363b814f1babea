#pragma once
#include <functional>
#include <memory>

#include "show/Form.h"
#include "show/RunTarnixscreen.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/Text.h"

namespace tarnix {

// The window of a preview: inside the host window ParentWindow names, covering its client area,
// or, when ParentWindow is 0, an ordinary captioned window of the form's own size. Null when the
// host does not exist.
std::unique_ptr<TopWindow> CreatePreviewWindow(Display& display, const char* caption);

// Base of the two previews: closing (the host went away, or the window's close box) ends the
// program through OnClosed.
class TPreviewBase : public TForm {
 public:
  explicit TPreviewBase(std::unique_ptr<TopWindow> window);
  std::function<void()> OnClosed;
};

// The live preview: the real slideshow in preview form (no captions, no backdrop picture, every
// picture padded to the window), without music, input hook or cursor changes.
class TPreviewForm : public TPreviewBase {
 public:
  explicit TPreviewForm(std::unique_ptr<TopWindow> window);
  void FormShow();
  std::unique_ptr<TRunTarnixscreen> Runner;
};

// The static preview: one fixed picture stretched into Image1, or, when it cannot be loaded, the
// saver's name in white bold letters.
class TCommercePreviewForm : public TPreviewBase {
 public:
  explicit TCommercePreviewForm(std::unique_ptr<TopWindow> window);
  void FormShow();

  // The form's design places its parts in a client area that began one frame width (4 pixels)
  // above and left of the host's corner, its frame pushed out of sight; a window inside a host
  // has no frame, so the parts are drawn that much further up and left, where they showed: the
  // picture covers a standard 152 x 112 preview area from its corner.
  static constexpr int32_t kFrameWidth = 4;
  static constexpr Rect Image1Bounds{4 - kFrameWidth, 4 - kFrameWidth, 156 - kFrameWidth, 116 - kFrameWidth};
  static constexpr int32_t Label1Left = 8 - kFrameWidth, Label1Top = 8 - kFrameWidth;
  Picture Image1;
  std::string Label1Caption = "Label1";
  bool Label1Visible = false;
  Font Label1Font;

 private:
  void Paint(Bitmap& surface);
};

// The name the preview shows for the saver: the program file's name without extension (a short
// name with "~" is first turned into the name a file manager shows).
std::string SaverDisplayName();

}  // namespace tarnix

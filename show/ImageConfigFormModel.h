#pragma once
// The settings dialog without its window: every part by its name, with caption, check mark, enabled
// state, visibility, value and hint, and the dialog's handlers over SaverSetting. The GTK view
// shows it and hands the user's changes back; tests drive it directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Picture.h"

namespace tarnix {

enum class TPartKind { Shape, Picture, Label, Button, Pages, Page, Group, Radio, Check, ColorBox, NumberBox, Memo };

struct TDialogPart {
  TPartKind Kind = TPartKind::Label;
  // Left, top, width and height in pixels within the parent; a width of 0 sizes the part to its caption.
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Caption;  // "&" marks the mnemonic letter, "&&" shows one ampersand; the memo's text
  std::string Hint;     // shown as a tooltip when not empty; a link label opens it when clicked
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;  // for a page: whether its tab is shown
  int32_t Value = 0;    // number boxes; the colour box holds a colour (0x00BBGGRR)
  int32_t MinValue = 0, MaxValue = 0;
  bool HandCursor = false;
  bool LinkLook = false;  // the web-site link's look: blue, underlined, 12 pixels; clicking opens the hint
};

// A colour of the colour box's list.
struct TNamedColor {
  const char* Name;
  TColor Color;
};
// The colour box's named colours, in list order; any other colour is a custom one.
const std::vector<TNamedColor>& BackcolorNames();

// What the dialog asks of the desktop.
struct TDialogServices {
  std::function<void(const std::string& address)> OpenAddress;  // a checked web or mail address
  std::function<void(const std::string& message)> ShowError;    // an error box over the dialog
};

// The web address shown as "- Powered by" on every dialog (caption and hint of _TextWebsite).
extern const char* const MakerWebsite;

class TDistributeConfigModel {
 public:
  explicit TDistributeConfigModel(TDialogServices services);

  // Fills the parts from SaverSetting; the header's banner is resolved and loaded here.
  void FormShow();
  // The three upper exit boxes are enabled exactly when neither ShowCursorCheck nor EscKeyCheck is
  // checked; their check marks stay as they are.
  void ShowCursorCheckClick();
  // Stores the choices into SaverSetting and the settings file and, with a package, the user's
  // preferences; closes unless the preferences could not be written, which is shown as an error.
  void _BtnOKClick();
  // Closes without storing (Cancel, Escape and the window's close button).
  void Button1Click();
  void BannerImageClick();
  // Opens the hint of a link label that was clicked.
  void _TextWebsiteClick(const TDialogPart& sender);
  // Writes the preference values the dialog owns; a key that cannot be opened or created is skipped.
  void StorePreferences();

  // A click on a part as the user makes it: a check box toggles, a radio button is checked and its
  // group's others unchecked; then the part's click handler runs. Disabled parts ignore clicks.
  void Click(TDialogPart& part);
  // A check box or radio button set to `checked` by the view, followed by its click handler.
  void SetChecked(TDialogPart& part, bool checked);

  bool Closed() const { return closed_; }

  // The window: caption, client size.
  std::string Caption = "Image Saver Setting";
  int32_t ClientWidth = 503, ClientHeight = 350;
  int32_t HintPause = 500;  // milliseconds before a hint shows
  int32_t ActivePage = 0;   // 0 "Options", 1 "Exit Conditions", 2 "More", 3 "Readme"
  Picture BannerPicture;    // the banner picture, when one was loaded
  bool BannerInFront = false;  // the banner covers title and labels
  // AuthorLabel and WebsiteLabel are right-aligned: each ends at this x.
  static constexpr int32_t HeaderLabelsRight = 476;

  TDialogPart Shape1, BannerImage, title_label, AuthorLabel, WebsiteLabel, _Texttarnix, _TextWebsite;
  TDialogPart PageControl1, TabSheet1, TabSheet4, TabSheet3, TabSheet2, _BtnOK, Button1;
  // Page "Options"
  TDialogPart FlatGroupBox1, OptimizationRadio, OriginalRadio, StretchRadio;
  TDialogPart FlatGroupBox2, NormalizeRadio, RandomizeRadio, IntelliRadio;
  TDialogPart FlatGroupBox5, Label5, BackcolorCb, Label6, IntervalEdit, Label7, SpeedEdit;
  TDialogPart PlayMusicCheck, CaptionCheck;
  // The folders the picture list links (read only): their names, and all of them one per line as
  // the hint; hidden when the list links none.
  TDialogPart FoldersLabel;
  // Page "Exit Conditions"
  TDialogPart FlatGroupBox6, MouseMoveCheck, MousePressCheck, KeyboardCheck, ShowCursorCheck, EscKeyCheck;
  // Page "More": the looks of the show and the keys that step through it. "Fill the screen" is
  // "ImageSize" 3, which none of the size radios stands for: ticking it clears them, checking one
  // of them clears it, and clearing it with none checked checks "Optimization".
  TDialogPart FillScreenCheck, BackdropBlurCheck, PanZoomCheck, KeyControlCheck;
  // Where a caption comes from ("CaptionSource"); greyed like "Show Image Caption".
  TDialogPart FlatGroupBox7, CaptionNameRadio, CaptionDateRadio, CaptionTitleRadio;
  // Page "Readme"
  TDialogPart memo1;

  // The pages' tabs, in order.
  std::vector<TDialogPart*> Pages() { return {&TabSheet1, &TabSheet4, &TabSheet3, &TabSheet2}; }

 private:
  std::vector<TDialogPart*> RadioGroup(const TDialogPart& radio);
  bool IsExitBox(const TDialogPart& part) const;
  void LoadReadme();
  void ShowLinkedFolders();
  void ShowBanner();
  void OpenAddress(const std::string& text);

  TDialogServices services_;
  bool closed_ = false;
};

}  // namespace tarnix

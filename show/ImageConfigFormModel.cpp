/*
 * Holds the settings dialog as plain data: parts with positions, captions and states, which a view
 * can draw and report clicks on. The constructor lays the parts out, and FormShow must follow to
 * fill them from SaverSetting, the read-me and the banner. Clicks enter through Click, which
 * passes boxes and radios to SetChecked, where dependent parts are kept consistent. The boxes
 * reach SaverSetting only in _BtnOKClick, which also writes the settings and, with a package
 * present, the user's preferences. Links go out through the services handed to the constructor,
 * and closed_ tells that the dialog is done.
 */
#include "show/ImageConfigFormModel.h"

#include <algorithm>
#include <cstdlib>

#include "package/MediaLists.h"
#include "package/RunState.h"
#include "package/UserPreferences.h"
#include "platform/FileRoutines.h"
#include "platform/ShellOpen.h"
#include "show/PictureFolders.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/TextEncoding.h"

namespace tarnix {

// A value of the build (see show/CMakeLists.txt).
const char* const MakerWebsite = TARNIX_MAKER_WEBSITE;

namespace {

TDialogPart Part(TPartKind kind, int32_t left, int32_t top, int32_t width, int32_t height, std::string caption = {}) {
  TDialogPart part;
  part.Kind = kind;
  part.Left = left;
  part.Top = top;
  part.Width = width;
  part.Height = height;
  part.Caption = std::move(caption);
  return part;
}

// Width and height stay 0, for parts that are given only a position.
TDialogPart Labelled(TPartKind kind, int32_t left, int32_t top, std::string caption) {
  return Part(kind, left, top, 0, 0, std::move(caption));
}

// Starts at the minimum, so the value lies within its range even before FormShow sets it.
TDialogPart NumberBox(int32_t left, int32_t top, int32_t min, int32_t max) {
  TDialogPart part = Part(TPartKind::NumberBox, left, top, 65, 20);
  part.MinValue = min;
  part.MaxValue = max;
  part.Value = min;
  return part;
}

// Longer lines are broken: the text box lays out each line as a whole, and a read-me of one
// line of megabytes would keep the dialog from opening for many seconds.
constexpr size_t kReadmeLineLimit = 4096;

// Plain UTF-8 text with one kind of line end and lines of a bounded length, as the read-me box
// shows it.
std::string ReadmeText(std::string_view bytes) {
  std::string lines;
  lines.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A CR before an LF is dropped and a lone CR becomes an LF, so "a\r\nb\rc" turns into
    // "a\nb\nc".
    if (bytes[i] != '\r') lines += bytes[i];
    else if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') lines += '\n';
  }
  const std::string utf8 = DisplayText(lines);
  std::string text;
  text.reserve(utf8.size());
  size_t length = 0;
  for (char c : utf8) {
    // UTF-8 continuation bytes have the top bits 10. A break is put only before a byte that starts
    // a character, so a line may pass the limit by the few bytes that finish its last character.
    const bool startsCharacter = (uint8_t(c) & 0xC0) != 0x80;
    // The limit counts bytes: a line of 5000 ASCII letters becomes lines of 4096 and 904. A line
    // of exactly 4096 that ends here by itself gets no second break, which would show as an empty
    // line.
    if (length >= kReadmeLineLimit && startsCharacter && c != '\n') text += '\n', length = 0;
    text += c;
    length = c == '\n' ? 0 : length + 1;
  }
  return text;
}

}  // namespace

// Built at the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<TNamedColor>& BackcolorNames() {
  static const std::vector<TNamedColor> names = {
      {"Black", RGB(0, 0, 0)},          {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
      {"Olive", RGB(128, 128, 0)},      {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
      {"Teal", RGB(0, 128, 128)},       {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
      {"Red", RGB(255, 0, 0)},          {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
      {"Blue", RGB(0, 0, 255)},         {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
      {"White", RGB(255, 255, 255)},
  };
  return names;
}

TDistributeConfigModel::TDistributeConfigModel(TDialogServices services) : services_(std::move(services)) {
  using K = TPartKind;
  Shape1 = Part(K::Shape, 18, 14, 468, 60);
  BannerImage = Part(K::Picture, 18, 14, 468, 60);
  // Lies on the same rectangle as Shape1 and stays hidden until ShowBanner has loaded a picture.
  BannerImage.Visible = false;
  title_label = Part(K::Label, 28, 24, 228, 26);
  AuthorLabel = Labelled(K::Label, 419, 36, "");
  WebsiteLabel = Labelled(K::Label, 370, 51, "");
  WebsiteLabel.HandCursor = WebsiteLabel.LinkLook = true;
  _Texttarnix = Labelled(K::Label, 30, 322, "- Powered by");
  _TextWebsite = Labelled(K::Label, 95, 322, MakerWebsite);
  // The hint is more than a tip: _TextWebsiteClick opens the sender's hint, not its caption.
  _TextWebsite.Hint = MakerWebsite;
  _TextWebsite.HandCursor = true;
  PageControl1 = Part(K::Pages, 17, 85, 468, 220);
  TabSheet1 = Labelled(K::Page, 0, 0, "Options");
  TabSheet4 = Labelled(K::Page, 0, 0, "Exit Conditions");
  TabSheet3 = Labelled(K::Page, 0, 0, "More");
  TabSheet2 = Labelled(K::Page, 0, 0, "Readme");
  _BtnOK = Part(K::Button, 319, 315, 73, 25, "&OK");
  Button1 = Part(K::Button, 401, 315, 73, 25, "&Cancel");

  // Radios are placed from the corner of their group, which is why those of each group start again
  // at left 8 and near the top.
  FlatGroupBox1 = Part(K::Group, 20, 11, 161, 83, "Image Size");
  OptimizationRadio = Labelled(K::Radio, 8, 20, "Optimization");
  OriginalRadio = Labelled(K::Radio, 8, 39, "Original Size");
  StretchRadio = Labelled(K::Radio, 8, 58, "Stretch to Screen");
  FlatGroupBox2 = Part(K::Group, 20, 102, 161, 78, "Image Sequence");
  NormalizeRadio = Labelled(K::Radio, 8, 19, "In Order");
  RandomizeRadio = Labelled(K::Radio, 8, 36, "Shuffle");
  IntelliRadio = Labelled(K::Radio, 8, 53, "Intelligent Random");
  IntelliRadio.Hint = "Show all images in random order";
  FlatGroupBox5 = Part(K::Group, 204, 11, 237, 103, "Transition Setting");
  Label5 = Labelled(K::Label, 22, 23, "Background Color: ");
  BackcolorCb = Part(K::ColorBox, 128, 19, 77, 22);
  Label6 = Labelled(K::Label, 22, 51, "Redraw interval (sec):");
  IntervalEdit = NumberBox(140, 47, 1, 1000);
  Label7 = Labelled(K::Label, 22, 76, "Transition Speed:");
  SpeedEdit = NumberBox(140, 73, 1, 5);
  PlayMusicCheck = Part(K::Check, 216, 126, 141, 17, "Play background music");
  CaptionCheck = Part(K::Check, 216, 146, 141, 17, "Show Image Caption");
  FoldersLabel = Part(K::Label, 216, 168, 225, 17);
  // ShowLinkedFolders reveals it when the picture list holds a folder.
  FoldersLabel.Visible = false;

  FlatGroupBox6 = Part(K::Group, 20, 11, 255, 96, "Saver Exit Conditions");
  MouseMoveCheck = Labelled(K::Check, 20, 21, "Mouse Move Event");
  MousePressCheck = Labelled(K::Check, 20, 45, "Mouse Button Press");
  KeyboardCheck = Labelled(K::Check, 20, 69, "Keyboard Button Press");
  ShowCursorCheck = Labelled(K::Check, 32, 123, "Show mouse cursor && Ignore mouse events");
  EscKeyCheck = Labelled(K::Check, 32, 148, "Exit only when press ESC key ");

  FillScreenCheck = Labelled(K::Check, 20, 15, "Fill the screen");
  FillScreenCheck.Hint = "Every picture covers the whole screen, keeping its proportions; its edges are cut off";
  BackdropBlurCheck = Labelled(K::Check, 20, 39, "Blurred copy around the picture");
  BackdropBlurCheck.Hint = "A picture smaller than the screen lies on a blurred, darkened copy of itself";
  PanZoomCheck = Labelled(K::Check, 20, 63, "Slow pan and zoom");
  PanZoomCheck.Hint = "Each picture slowly moves and zooms while it is shown";
  KeyControlCheck = Labelled(K::Check, 20, 87, "Arrow keys step, Space pauses");
  KeyControlCheck.Hint = "Right and Left show the next and the previous picture, Space pauses and resumes the show; "
                         "Esc ends it, other keys as the exit conditions say";
  FlatGroupBox7 = Part(K::Group, 260, 11, 181, 83, "Caption Text");
  CaptionNameRadio = Labelled(K::Radio, 8, 20, "File name");
  CaptionNameRadio.Hint = "The picture's caption line, else its file name without extension";
  CaptionDateRadio = Labelled(K::Radio, 8, 39, "Date the photo was taken");
  CaptionDateRadio.Hint = "The day the camera recorded, as your locale writes a date";
  CaptionTitleRadio = Labelled(K::Radio, 8, 58, "Photo's own title");
  CaptionTitleRadio.Hint = "The title or description stored in the photo";

  memo1 = Part(K::Memo, 0, 0, 0, 0);
}

void TDistributeConfigModel::FormShow() {
  TSaverSetting& s = SaverSetting;
  ActivePage = 0;
  AuthorLabel.Caption = DisplayText(s.Author);
  WebsiteLabel.Caption = DisplayText(s.Website);
  title_label.Caption = DisplayText(s.ScrName);
  // Has to run before the NoUserSetting branch below, which shows the read-me page only when the
  // memo has text.
  LoadReadme();

  // A size or order outside the choices checks none of them.
  OptimizationRadio.Checked = s.ImageSize == 0;
  OriginalRadio.Checked = s.ImageSize == 1;
  StretchRadio.Checked = s.ImageSize == 2;
  NormalizeRadio.Checked = s.ImageSequence == 0;
  RandomizeRadio.Checked = s.ImageSequence == 1;
  IntelliRadio.Checked = s.ImageSequence == 2;

  // Holds the colour itself and not an index, so a colour outside BackcolorNames survives an OK
  // unchanged.
  BackcolorCb.Value = int32_t(s.BackgroundColor);
  // The number boxes hold values of their range only.
  IntervalEdit.Value = std::clamp(s.ImageInterval, IntervalEdit.MinValue, IntervalEdit.MaxValue);
  // The clamped value is what OK stores: an interval of 5000 is shown as 1000 and saved as 1000.
  SpeedEdit.Value = std::clamp(s.EffectSpeed2, SpeedEdit.MinValue, SpeedEdit.MaxValue);

  PlayMusicCheck.Enabled = !s.MusicList.empty();
  PlayMusicCheck.Checked = false;
  CaptionCheck.Enabled = s.Position != 0;
  CaptionCheck.Checked = false;
  // Position 0 alone does not rule captions out: a "captions" section with entries makes the box
  // available too. SettingsIni may be null, which counts as no captions.
  if (!CaptionCheck.Enabled) {
    CaptionList = SettingsIni ? SettingsIni->ReadSection("captions") : TStringList{};
    CaptionCheck.Enabled = !CaptionList.empty();
  }
  if (CaptionCheck.Enabled) {
    if (s.Position == 0) s.Position = 4;  // pictures with captions show them at the top of the screen
    CaptionCheck.Checked = !s.ForceHide;
  }
  if (PlayMusicCheck.Enabled) PlayMusicCheck.Checked = s.PlayMusic;
  ShowLinkedFolders();

  // Size 3 belongs to this box and leaves the three size radios unchecked. SetChecked keeps the
  // two choices exclusive from here on.
  FillScreenCheck.Checked = s.ImageSize == 3;
  BackdropBlurCheck.Checked = s.BackdropBlur;
  PanZoomCheck.Checked = s.PanZoom;
  KeyControlCheck.Checked = s.KeyControl;
  CaptionNameRadio.Checked = s.CaptionSource == 0;
  CaptionDateRadio.Checked = s.CaptionSource == 1;
  CaptionTitleRadio.Checked = s.CaptionSource == 2;
  // The radios are disabled one by one along with their group, because Click looks only at the
  // part's own Enabled. They follow whether captions are available, not whether the caption box is
  // ticked.
  FlatGroupBox7.Enabled = CaptionNameRadio.Enabled = CaptionDateRadio.Enabled = CaptionTitleRadio.Enabled =
      CaptionCheck.Enabled;

  MouseMoveCheck.Checked = s.MouseMove;
  MousePressCheck.Checked = s.MousePress;
  KeyboardCheck.Checked = s.KeyboardPress;
  ShowCursorCheck.Checked = s.ShowCursor;
  EscKeyCheck.Checked = s.OnlyEscKeyExit;
  // The boxes above were assigned directly, past SetChecked, so the enabled states that depend on
  // them are worked out here.
  ShowCursorCheckClick();

  _TextWebsite.Visible = _Texttarnix.Visible = !s.HideTarnixText;
  // Pages count from 0 in the order Options, Exit Conditions, More, Readme, so 3 is the read-me,
  // the one page that may remain.
  if (s.NoUserSetting) {
    TabSheet1.Visible = TabSheet4.Visible = TabSheet3.Visible = false;
    TabSheet2.Visible = !memo1.Caption.empty();
    ActivePage = 3;
  }
  HintPause = 100;

  // The whole address goes into the hint before the caption loses its seven-character prefix,
  // since a click opens the hint.
  WebsiteLabel.Hint = WebsiteLabel.Caption;
  if (WebsiteLabel.Caption.starts_with("http://")) WebsiteLabel.Caption = WebsiteLabel.Caption.substr(7, 100);
  const std::string email = DisplayText(s.ScrEmail);
  // With both a mail address and a website, each label links to its own. With mail alone, the
  // website label shows and links the mail address. With neither, the author moves down into the
  // empty label's row, from 36 to 51. A website alone needs no change.
  if (!email.empty() && !s.Website.empty()) {
    AuthorLabel.LinkLook = AuthorLabel.HandCursor = true;
    AuthorLabel.Hint = "mailto:" + email;
  } else if (!email.empty()) {
    WebsiteLabel.Hint = "mailto:" + email;
    WebsiteLabel.Caption = email;
  } else if (s.Website.empty()) {
    AuthorLabel.Top = WebsiteLabel.Top;
  }
  ShowBanner();
}

void TDistributeConfigModel::ShowLinkedFolders() {
  // The home folder reads as "~" in the line, where room is short; the hint has every path whole.
  const char* home = std::getenv("HOME");
  // The closing slash keeps a sibling folder from matching: with HOME as /home/me,
  // /home/me/Pictures reads ~/Pictures, while /home/me2/Pictures stays whole. An unset or empty
  // HOME shortens nothing.
  const std::string homeFolder = home && *home ? std::string(home) + "/" : std::string();
  std::string line, hint;
  for (const std::string& entry : SaverSetting.PictureList) {
    const std::string folder = FolderOfEntry(entry);
    // An entry for which FolderOfEntry gives nothing is left out of both texts.
    if (folder.empty()) continue;
    const bool inHome = !homeFolder.empty() && folder.starts_with(homeFolder);
    line += (line.empty() ? "" : ", ") + (inHome ? "~/" + folder.substr(homeFolder.size()) : folder);
    hint += (hint.empty() ? "" : "\n") + folder;
  }
  FoldersLabel.Visible = !line.empty();
  FoldersLabel.Caption = line.empty() ? line : "Picture folders: " + line;
  FoldersLabel.Hint = hint;
}

void TDistributeConfigModel::LoadReadme() {
  // Cleared first, so that a missing or unreadable file does not leave the text of an earlier
  // call.
  memo1.Caption.clear();
  try {
    std::string path = "readme.txt";
    // Either branch may change path, and the read below relies on it: ResolveMediaPath gets the
    // variable itself, and the other branch assigns the full name inside the call. BuilderFolder
    // is joined without a separator, so it must bring its own.
    const bool found = PackagePresent ? ResolveMediaPath(path) : FileExists(path = BuilderFolder + "readme.txt");
    if (!found) return;
    if (auto bytes = ReadFileBytes(path)) memo1.Caption = ReadmeText(*bytes);
  } catch (const std::exception&) {
    // A read-me that cannot be unpacked leaves the page empty.
  }
}

void TDistributeConfigModel::ShowBanner() {
  TSaverSetting& s = SaverSetting;
  bool usable = false;
  try {
    // Resolved in the setting itself, so the load below uses whatever path is left there.
    usable = ResolveMediaPath(s.Build_BannerImage);
  } catch (const std::exception&) {
    // A banner that cannot be unpacked is left out.
  }
  if (!usable) return;
  BannerImage.Visible = false;
  if (!s.Build_UseBanner) return;
  try {
    BannerPicture.LoadFromFile(s.Build_BannerImage);
  } catch (const std::exception&) {
    BannerPicture.Clear();
    return;  // the title and labels stay as they are
  }
  // These follow a successful load, so a picture that cannot be read leaves the banner hidden and
  // the title uncovered.
  BannerInFront = s.Build_HideTitle;
  BannerImage.Hint = DisplayText(s.Build_BannerTips);
  BannerImage.Visible = true;
  BannerImage.HandCursor = !s.Build_BannerURL.empty();
}

// Either of the two boxes overrules the three event boxes, which are greyed but keep their ticks.
// Clearing both brings the earlier choice back, and OK stores the ticks even while they are
// greyed.
void TDistributeConfigModel::ShowCursorCheckClick() {
  const bool enabled = !ShowCursorCheck.Checked && !EscKeyCheck.Checked;
  MouseMoveCheck.Enabled = MousePressCheck.Enabled = KeyboardCheck.Enabled = enabled;
}

void TDistributeConfigModel::_BtnOKClick() {
  TSaverSetting& s = SaverSetting;
  s.MouseMove = MouseMoveCheck.Checked;
  s.MousePress = MousePressCheck.Checked;
  s.KeyboardPress = KeyboardCheck.Checked;
  s.ShowCursor = ShowCursorCheck.Checked;
  s.OnlyEscKeyExit = EscKeyCheck.Checked;
  s.BackgroundColor = TColor(BackcolorCb.Value);
  s.ImageInterval = IntervalEdit.Value;
  // Fill the screen is asked first because it has no radio. When nothing is checked, as after
  // loading a size outside 0 to 3, the stored size is kept.
  if (FillScreenCheck.Checked) s.ImageSize = 3;
  else if (OptimizationRadio.Checked) s.ImageSize = 0;
  else if (OriginalRadio.Checked) s.ImageSize = 1;
  else if (StretchRadio.Checked) s.ImageSize = 2;
  // Unlike the size, an order with no radio checked is stored as 2.
  s.ImageSequence = NormalizeRadio.Checked ? 0 : RandomizeRadio.Checked ? 1 : 2;
  s.EffectSpeed2 = SpeedEdit.Value;
  s.PlayMusic = PlayMusicCheck.Checked;
  // FormShow leaves unavailable music and caption boxes unticked, so for them OK stores PlayMusic
  // as false and ForceHide as true.
  s.ForceHide = !CaptionCheck.Checked;
  s.BackdropBlur = BackdropBlurCheck.Checked;
  s.PanZoom = PanZoomCheck.Checked;
  s.KeyControl = KeyControlCheck.Checked;
  if (CaptionNameRadio.Checked) s.CaptionSource = 0;
  else if (CaptionDateRadio.Checked) s.CaptionSource = 1;
  else if (CaptionTitleRadio.Checked) s.CaptionSource = 2;
  WriteSettings();
  if (PackagePresent) {
    try {
      StorePreferences();
    } catch (const std::exception& error) {
      // The dialog stays open after a failure, so the user can press OK again or cancel.
      // SaverSetting already holds the new values by then.
      if (services_.ShowError) services_.ShowError(DisplayText(std::string("Your settings could not be stored: ") + error.what()));
      return;
    }
  }
  closed_ = true;
}

void TDistributeConfigModel::StorePreferences() { WriteUserPreferences(); }

// Drops the state of the boxes, as only _BtnOKClick copies it to SaverSetting.
void TDistributeConfigModel::Button1Click() { closed_ = true; }

void TDistributeConfigModel::BannerImageClick() {
  std::string url = SaverSetting.Build_BannerURL;
  if (url.empty()) return;
  // An address without a scheme is taken as a web address.
  if (url.find("://") == std::string::npos) url = "http://" + url;
  OpenAddress(url);
}

// Serves all the link labels: the hint has the full target, while a caption may be shortened.
void TDistributeConfigModel::_TextWebsiteClick(const TDialogPart& sender) { OpenAddress(sender.Hint); }

void TDistributeConfigModel::OpenAddress(const std::string& text) {
  // Nothing happens when WebAddress yields no address or the caller gave no service for opening
  // one.
  if (const auto address = WebAddress(text); address && services_.OpenAddress) services_.OpenAddress(*address);
}

// Compares addresses, so the radio must be the model's own member and not a copy. The result is
// empty for a part in no group.
std::vector<TDialogPart*> TDistributeConfigModel::RadioGroup(const TDialogPart& radio) {
  for (std::vector<TDialogPart*> group : {std::vector{&OptimizationRadio, &OriginalRadio, &StretchRadio},
                                          std::vector{&NormalizeRadio, &RandomizeRadio, &IntelliRadio},
                                          std::vector{&CaptionNameRadio, &CaptionDateRadio, &CaptionTitleRadio}})
    if (std::find(group.begin(), group.end(), &radio) != group.end()) return group;
  return {};
}

bool TDistributeConfigModel::IsExitBox(const TDialogPart& part) const {
  for (const TDialogPart* box : {&MouseMoveCheck, &MousePressCheck, &KeyboardCheck, &ShowCursorCheck, &EscKeyCheck})
    if (&part == box) return true;
  return false;
}

// Other parts are changed by plain assignment and not through another SetChecked, so one click
// cannot set off a chain of further changes.
void TDistributeConfigModel::SetChecked(TDialogPart& part, bool checked) {
  part.Checked = checked;
  if (part.Kind == TPartKind::Radio && checked)
    for (TDialogPart* other : RadioGroup(part))
      if (other != &part) other->Checked = false;
  if (IsExitBox(part)) ShowCursorCheckClick();
  const std::vector<TDialogPart*> sizes = {&OptimizationRadio, &OriginalRadio, &StretchRadio};
  if (&part == &FillScreenCheck) {
    if (checked)
      for (TDialogPart* size : sizes) size->Checked = false;
    else if (std::none_of(sizes.begin(), sizes.end(), [](const TDialogPart* size) { return size->Checked; }))
      OptimizationRadio.Checked = true;
  } else if (checked && std::find(sizes.begin(), sizes.end(), &part) != sizes.end()) {
    FillScreenCheck.Checked = false;
  }
}

// Boxes and radios are told apart by kind, the rest by identity. A radio is only ever switched on
// here, since choosing another one switches it off. The author label reacts only after FormShow
// made it a link.
void TDistributeConfigModel::Click(TDialogPart& part) {
  if (!part.Enabled || !part.Visible) return;
  if (part.Kind == TPartKind::Check) SetChecked(part, !part.Checked);
  else if (part.Kind == TPartKind::Radio) SetChecked(part, true);
  else if (&part == &BannerImage) BannerImageClick();
  else if (&part == &WebsiteLabel || &part == &_TextWebsite || (&part == &AuthorLabel && AuthorLabel.LinkLook))
    _TextWebsiteClick(part);
  else if (&part == &_BtnOK) _BtnOKClick();
  else if (&part == &Button1) Button1Click();
}

}  // namespace tarnix

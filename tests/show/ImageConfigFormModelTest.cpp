// The settings dialog's model over real settings files, packages and preference stores: what it shows
// for a saver's settings, and what OK and Cancel leave behind for the next start.
#include "show/ImageConfigFormModel.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "package/MediaLists.h"
#include "package/PackageReader.h"
#include "package/PackageWriter.h"
#include "package/RunState.h"
#include "package/UserPreferences.h"
#include "toolkit/base/TextEncoding.h"
#include "tests/base/FileSizeLimit.h"
#include "tests/base/ScratchFolder.h"
#include "toolkit/base/IniDocument.h"
#include "toolkit/base/PreferenceStore.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Fixture that gives each test its own scratch folder holding the program, work and configuration
// paths. StartPlain and StartPackaged write the input a test wants and then call Start, which
// replaces form_ with a fresh dialog, so one test can go through several starts in turn.
class DialogModel : public ::testing::Test {
 protected:
  DialogModel() : config_("XDG_CONFIG_HOME", dir_.Folder() + "config") {
    // Creating work/tmp also creates work, whose permissions are narrowed to the owner on the next
    // line.
    for (const char* folder : {"work/tmp", "bin", "lib"}) std::filesystem::create_directories(dir_.Path() / folder);
    ::chmod((dir_.Folder() + "work").c_str(), 0700);
    // The reset has to come before the assignments, since the paths below are part of the global
    // state the dialog's start-up works from.
    ResetRunState();
    TempFolder = dir_.Folder() + "work/";
    SystemFolder = dir_.Folder() + "lib/";
    ProgramFile = dir_.Folder() + "bin/saver.scr";
  }
  // The paths are globals and outlive the fixture. This body runs before the members are
  // destroyed, so the state is reset while the scratch folder still exists.
  ~DialogModel() override { ResetRunState(); }

  // A saver without a package: its settings file saver.002 lies beside the program.
  void StartPlain(const std::string& settings) {
    // The text is written byte for byte, which lets a test compare the file with its input
    // afterwards. OpenPackage is not called on this path.
    WriteBytes(PlainSettingsFile(), settings);
    Start();
  }
  std::string PlainSettingsFile() const { return dir_.Folder() + "bin/saver.002"; }

  // A saver file carrying `settings` and `files` (name, bytes).
  void StartPackaged(const std::string& settings, const std::vector<std::pair<std::string, std::string>>& files = {}) {
    PackageWriter writer("Setting.ini");
    writer.SetRuntimeBytes(std::string(2000, 'P'));
    for (const auto& [name, bytes] : files) writer.AddFile({name, "", bytes, false});
    IniDocument ini;
    ini.LoadFromText(settings);
    writer.Write(ProgramFile, ini);
    CleanTempFolders();  // what an earlier run unpacked is gone, as after its shut-down
    // Reads the ProgramFile written just above, so it must follow writer.Write, and it must
    // precede Start, which looks at PackagePresent.
    OpenPackage();
    // An ASSERT macro returns from the function it stands in, which is why this helper returns
    // void. On failure Start is skipped and form_ stays as it was.
    ASSERT_TRUE(PackagePresent);
    Start();
  }

  // The start-up steps the dialog depends on, then a fresh dialog shown over them.
  void Start() {
    // Both are cleared so that a second start within one test sees nothing of the first one's
    // settings.
    SettingsIni.reset();
    SaverSetting = TSaverSetting{};
    InitPaths();
    ReadSettings();
    // Preferences come after ReadSettings because they are laid over the file's values; the other
    // way round the file would win.
    if (PackagePresent) ReadUserPreferences();
    // The lists are built before the dialog is shown because its boxes depend on them: with no
    // music listed, the music box is greyed.
    BuildMediaList("Pictures", SaverSetting.PictureList);
    BuildMediaList("Music", SaverSetting.MusicList);
    // The two services only record what they are given: addresses to open go to opened_, messages
    // to errors_. No browser or message box is involved, so tests can compare the exact strings.
    form_ = std::make_unique<TDistributeConfigModel>(TDialogServices{
        [this](const std::string& address) { opened_.push_back(address); },
        [this](const std::string& message) { errors_.push_back(message); }});
    form_->FormShow();
  }

  // The reference is valid until the next Start, which destroys the old dialog. Tests that start
  // twice therefore fetch a new one.
  TDistributeConfigModel& Form() { return *form_; }
  // Reads the settings file from disk at each call, so it shows what OK really stored. The default
  // "(missing)" tells an absent key from an empty value.
  std::string Setting(const char* section, const char* key) {
    return IniDocument(SettingsFilePath).ReadString(section, key, "(missing)");
  }

  // dir_ must stay the first member: the constructor builds config_ from its folder, and members
  // are destroyed in reverse order, so the folder goes last.
  testing::ScratchFolder dir_;
  testing::EnvScope config_;
  std::unique_ptr<TDistributeConfigModel> form_;
  // These collect over all the dialogs of one test; Start does not clear them.
  std::vector<std::string> opened_, errors_;
};

TEST_F(DialogModel, ShowsTheSettingsOfTheFile) {
  StartPlain(
      "[Set]\nScrName=Sea pictures\nImageSize=2\nImageSequence=0\nBackgroundColor=255\nImageInterval=12\n"
      "EffectSpeed2=5\nMouseMove=1\nMousePress=0\nKeyboardPress=0\n[Caption]\nPosition=3\nForceHide=1\n"
      "[Music]\ntune.mp3=1\n");
  TDistributeConfigModel& f = Form();
  EXPECT_EQ(f.title_label.Caption, "Sea pictures");
  EXPECT_EQ(f.ActivePage, 0);
  EXPECT_TRUE(f.StretchRadio.Checked);
  EXPECT_FALSE(f.OptimizationRadio.Checked || f.OriginalRadio.Checked);
  EXPECT_TRUE(f.NormalizeRadio.Checked);
  EXPECT_EQ(f.BackcolorCb.Value, 255);
  EXPECT_EQ(f.IntervalEdit.Value, 12);
  EXPECT_EQ(f.SpeedEdit.Value, 5);
  // The file has no PlayMusic key, so the tick is the default, and the single entry under [Music]
  // is enough to enable the box.
  EXPECT_TRUE(f.PlayMusicCheck.Enabled && f.PlayMusicCheck.Checked);
  // The caption box is the reverse of ForceHide: a Position other than 0 enables it, and
  // ForceHide=1 leaves it unticked.
  EXPECT_TRUE(f.CaptionCheck.Enabled);
  EXPECT_FALSE(f.CaptionCheck.Checked);
  EXPECT_TRUE(f.MouseMoveCheck.Checked);
  EXPECT_FALSE(f.MousePressCheck.Checked || f.KeyboardCheck.Checked);
  EXPECT_TRUE(f._TextWebsite.Visible && f._Texttarnix.Visible);
  EXPECT_EQ(f._TextWebsite.Hint, MakerWebsite);
  EXPECT_EQ(f.HintPause, 100);
  EXPECT_FALSE(f.BannerImage.Visible);
}

TEST_F(DialogModel, IntelligentRandomStaysTwo) {
  StartPlain("[Set]\nImageSequence=2\n");
  EXPECT_TRUE(Form().IntelliRadio.Checked);
  EXPECT_FALSE(Form().NormalizeRadio.Checked || Form().RandomizeRadio.Checked);
  Form()._BtnOKClick();
  EXPECT_TRUE(Form().Closed());
  EXPECT_EQ(Setting("Set", "ImageSequence"), "2");
}

// The greyed box loses its tick, unlike the greyed exit boxes further down, so OK turns the file's
// PlayMusic=1 into 0.
TEST_F(DialogModel, AnEmptyMusicListGreysAndUnchecksMusic) {
  StartPlain("[Set]\nPlayMusic=1\n");
  EXPECT_FALSE(Form().PlayMusicCheck.Enabled);
  EXPECT_FALSE(Form().PlayMusicCheck.Checked);
  Form().Click(Form().PlayMusicCheck);  // a greyed box takes no clicks
  EXPECT_FALSE(Form().PlayMusicCheck.Checked);
  Form()._BtnOKClick();
  EXPECT_EQ(Setting("Set", "PlayMusic"), "0");
}

TEST_F(DialogModel, OptionsPageListsTheLinkedFoldersReadOnly) {
  // A fixed HOME makes the expansion of "~/" in the hint predictable. It is set before the dialog
  // starts and lasts for the whole test.
  testing::EnvScope home("HOME", "/home/ann");
  StartPlain("[Set]\nPlayMusic=1\n");
  EXPECT_FALSE(Form().FoldersLabel.Visible);  // no folder linked
  StartPlain("[Pictures]\na.jpg=1\n~/Photos/=1\n/mnt/old\\=1\n/mnt/off/=0\nhttp://example.org/x/=1\n");
  EXPECT_TRUE(Form().FoldersLabel.Visible);
  EXPECT_EQ(Form().FoldersLabel.Caption, "Picture folders: ~/Photos/, /mnt/old/");
  // The caption keeps the short "~/" form, while the hint gives full paths, one to a line.
  EXPECT_EQ(Form().FoldersLabel.Hint, "/home/ann/Photos/\n/mnt/old/");
  EXPECT_EQ(Form().FoldersLabel.Kind, TPartKind::Label);
}

// With Position=0 the [captions] section decides. Without one the box is greyed and OK stores
// ForceHide=1, although the file said 0. With one the box is ticked, and OK replaces Position 0 by
// 4 so that the captions have a place.
TEST_F(DialogModel, CaptionBoxFollowsPositionAndCaptionsSection) {
  StartPlain("[Caption]\nPosition=0\nForceHide=0\n");
  EXPECT_FALSE(Form().CaptionCheck.Enabled);
  EXPECT_FALSE(Form().CaptionCheck.Checked);
  Form()._BtnOKClick();
  EXPECT_EQ(Setting("Caption", "ForceHide"), "1");
  EXPECT_EQ(Setting("Caption", "Position"), "0");

  StartPlain("[Caption]\nPosition=0\nForceHide=0\n[captions]\na.jpg=First\nb.jpg=Second\n");
  EXPECT_TRUE(Form().CaptionCheck.Enabled);
  EXPECT_TRUE(Form().CaptionCheck.Checked);
  // The global list holds the keys of the section, which are the picture names, not the caption
  // texts.
  EXPECT_EQ(CaptionList, (TStringList{"a.jpg", "b.jpg"}));
  Form()._BtnOKClick();
  EXPECT_EQ(Setting("Caption", "Position"), "4");
  EXPECT_EQ(Setting("Caption", "ForceHide"), "0");
}

TEST_F(DialogModel, ShowCursorAndEscOnlyGreyTheThreeUpperBoxes) {
  StartPlain("[Set]\nMouseMove=1\nMousePress=0\nKeyboardPress=1\n");
  TDistributeConfigModel& f = Form();
  // Captures the dialog by reference, so every call reads the boxes' present state.
  const auto upperEnabled = [&] {
    return std::vector{f.MouseMoveCheck.Enabled, f.MousePressCheck.Enabled, f.KeyboardCheck.Enabled};
  };
  EXPECT_EQ(upperEnabled(), std::vector({true, true, true}));
  f.Click(f.ShowCursorCheck);
  EXPECT_EQ(upperEnabled(), std::vector({false, false, false}));
  // Either of the two lower boxes is enough to grey the upper three. Here Esc only is ticked
  // before Show cursor is cleared, so they stay greyed until Esc only is cleared as well.
  f.Click(f.EscKeyCheck);
  f.Click(f.ShowCursorCheck);
  EXPECT_EQ(upperEnabled(), std::vector({false, false, false}));  // Esc only still checked
  f.Click(f.EscKeyCheck);
  EXPECT_EQ(upperEnabled(), std::vector({true, true, true}));

  f.Click(f.EscKeyCheck);
  f.Click(f.MouseMoveCheck);  // greyed: no change
  f._BtnOKClick();
  // Greyed boxes keep their marks, and OK stores them as they are.
  EXPECT_EQ(Setting("Set", "MouseMove"), "1");
  EXPECT_EQ(Setting("Set", "MousePress"), "0");
  EXPECT_EQ(Setting("Set", "KeyboardPress"), "1");
  EXPECT_EQ(Setting("Set", "OnlyEscKeyExit"), "1");
  EXPECT_EQ(Setting("Set", "ShowCursor"), "0");
}

TEST_F(DialogModel, StartsGreyedWhenTheSettingsSayShowCursor) {
  StartPlain("[Set]\nShowCursor=1\n");
  EXPECT_TRUE(Form().ShowCursorCheck.Checked);
  EXPECT_FALSE(Form().MousePressCheck.Enabled);
  // Greying does not touch the mark: the file names no MousePress, and its default tick still
  // shows.
  EXPECT_TRUE(Form().MousePressCheck.Checked);
}

TEST_F(DialogModel, NoUserSettingShowsOnlyTheReadme) {
  StartPackaged("[Set]\nNoUserSetting=1\n", {{"readme.txt", "Read me first.\r\nSecond line.\r\n"}});
  EXPECT_FALSE(Form().TabSheet1.Visible);
  EXPECT_FALSE(Form().TabSheet4.Visible);
  EXPECT_FALSE(Form().TabSheet3.Visible);
  EXPECT_TRUE(Form().TabSheet2.Visible);
  // ActivePage is an index into Pages(), counted over hidden pages too, so it has to be looked up
  // there.
  EXPECT_EQ(Form().Pages()[size_t(Form().ActivePage)], &Form().TabSheet2);
  EXPECT_EQ(Form().memo1.Caption, "Read me first.\nSecond line.\n");

  // Without a read-me even the last page is hidden, yet ActivePage still points at it, so the
  // index remains usable when no page is visible.
  StartPackaged("[Set]\nNoUserSetting=1\n");
  EXPECT_EQ(Form().memo1.Caption, "");
  for (TDialogPart* page : Form().Pages()) EXPECT_FALSE(page->Visible);
  EXPECT_EQ(Form().Pages()[size_t(Form().ActivePage)], &Form().TabSheet2);
}

TEST_F(DialogModel, ReadmeWithoutAPackageComesFromTheBuilderFolder) {
  StartPlain("");
  EXPECT_EQ(Form().memo1.Caption, "");
  // The first start ran with no read-me in this folder. The file is added only now, and the second
  // start finds it without a package.
  std::filesystem::create_directories(BuilderFolder);
  WriteBytes(BuilderFolder + "readme.txt", "From the builder.");
  StartPlain("");
  EXPECT_EQ(Form().memo1.Caption, "From the builder.");
}

// One header layout: the settings lines added below [Set] and the captions, addresses and position
// expected from them. An empty websiteHint means that a click on the website label opens nothing.
struct HeaderCase {
  const char* settings;
  const char* websiteCaption;
  const char* websiteHint;
  const char* authorHint;  // nullptr: the author label is no link
  int32_t authorTop;
};

class DialogHeader : public DialogModel, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(DialogHeader, LinksAndTheirAddresses) {
  const HeaderCase& c = GetParam();
  StartPlain(std::string("[Set]\nAuthor=Ann Example\n") + c.settings);
  TDistributeConfigModel& f = Form();
  EXPECT_EQ(f.AuthorLabel.Caption, "Ann Example");
  EXPECT_EQ(f.WebsiteLabel.Caption, c.websiteCaption);
  EXPECT_EQ(f.WebsiteLabel.Hint, c.websiteHint);
  EXPECT_EQ(f.AuthorLabel.LinkLook, c.authorHint != nullptr);
  EXPECT_EQ(f.AuthorLabel.Top, c.authorTop);
  // The website label is clicked first, so its address comes first in the expected list.
  f.Click(f.WebsiteLabel);
  f.Click(f.AuthorLabel);
  std::vector<std::string> expected;
  // The two columns mark "no link" differently: websiteHint is then an empty string, tested by its
  // first character, while authorHint is a null pointer.
  if (*c.websiteHint) expected.push_back(c.websiteHint);
  if (c.authorHint) expected.push_back(c.authorHint);
  EXPECT_EQ(opened_, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogHeader,
    ::testing::Values(
        HeaderCase{"Website=http://www.example.com/sea\n", "www.example.com/sea", "http://www.example.com/sea", nullptr, 36},
        HeaderCase{"ScrEmail=ann@example.com\n", "ann@example.com", "mailto:ann@example.com", nullptr, 36},
        HeaderCase{"Website=https://example.com\nScrEmail=ann@example.com\n", "https://example.com", "https://example.com",
                   "mailto:ann@example.com", 36},
        HeaderCase{"", "", "", nullptr, 51}));

TEST_F(DialogModel, WebsiteCaptionKeepsAtMostAHundredCharacters) {
  StartPlain("[Set]\nWebsite=http://" + std::string(150, 'w') + "\n");
  EXPECT_EQ(Form().WebsiteLabel.Caption, std::string(100, 'w'));
}

// Mixes keys the dialog has no control for, such as useeffects and the unknown SomethingElse, with
// keys it changes. The first kind must survive OK, and settings absent from the file, such as
// MouseMove, must be added.
TEST_F(DialogModel, OkWritesTheSettingsFileAndKeepsWhatItDoesNotWrite) {
  const std::string before =
      "[Set]\nScrName=Keep\nuseeffects=5,6,\nAuthor=Ann\nBuild_UseBanner=0\nBuild_BannerURL=x.example\n"
      "SomethingElse=kept as is\nImageInterval=3\n[Pictures]\na.jpg=1\n[Caption]\nPosition=2\n";
  StartPlain(before);
  TDistributeConfigModel& f = Form();
  f.Click(f.OriginalRadio);
  f.Click(f.RandomizeRadio);
  f.IntervalEdit.Value = 42;
  f.SpeedEdit.Value = 1;
  // The colour is stored as a decimal number with red in the lowest byte: 1 + 2*256 + 3*65536 =
  // 197121, the value expected below.
  f.BackcolorCb.Value = int32_t(RGB(1, 2, 3));
  f.Click(f.CaptionCheck);
  f.Click(f.MouseMoveCheck);
  f._BtnOKClick();
  ASSERT_TRUE(f.Closed());
  IniDocument after(PlainSettingsFile());
  for (const auto& [key, value] :
       std::vector<std::pair<const char*, const char*>>{{"ScrName", "Keep"},
                                                        {"useeffects", "5,6,"},
                                                        {"Author", "Ann"},
                                                        {"Build_UseBanner", "0"},
                                                        {"Build_BannerURL", "x.example"},
                                                        {"SomethingElse", "kept as is"},
                                                        {"AllowReverseTransition", "0"},
                                                        {"ImageSize", "1"},
                                                        {"ImageSequence", "1"},
                                                        {"ImageInterval", "42"},
                                                        {"EffectSpeed2", "1"},
                                                        {"BackgroundColor", "197121"},
                                                        {"MouseMove", "1"}})
    EXPECT_EQ(after.ReadString("Set", key, "(missing)"), value) << key;
  EXPECT_EQ(after.ReadString("Caption", "ForceHide", ""), "1");
  EXPECT_EQ(after.ReadSection("Pictures"), std::vector<std::string>{"a.jpg"});
  EXPECT_FALSE(std::filesystem::exists(DefaultPreferenceFile()));  // no package: no preferences
}

TEST_F(DialogModel, CancelAndCloseWriteNothing) {
  // OK would change this file, since Position=0 with captions becomes 4. The byte comparison
  // therefore catches a write even if the new interval were left out.
  const std::string before = "[Set]\nImageInterval=7\n[Caption]\nPosition=0\n[captions]\na.jpg=A\n";
  StartPlain(before);
  Form().IntervalEdit.Value = 99;
  Form().Click(Form().Button1);
  EXPECT_TRUE(Form().Closed());
  EXPECT_EQ(ReadBytes(PlainSettingsFile()), before);
  EXPECT_FALSE(std::filesystem::exists(DefaultPreferenceFile()));
}

// Every choice of the dialog, changed, stored by OK into a packaged saver's preferences, and shown
// again by the next start.
TEST_F(DialogModel, PackageChoicesComeBackAtTheNextStart) {
  // Position=1 and the embedded tune.mp3 make the caption and music boxes enabled, so that both
  // can take part in the round trip.
  const std::string settings = "[Set]\nImageSequence=0\n[Caption]\nPosition=1\n[Music]\ntune.mp3=1\n";
  StartPackaged(settings, {{"tune.mp3", "m"}});
  TDistributeConfigModel& f = Form();
  f.Click(f.StretchRadio);
  f.Click(f.IntelliRadio);
  f.BackcolorCb.Value = int32_t(RGB(10, 20, 30));
  f.IntervalEdit.Value = 1000;
  f.SpeedEdit.Value = 2;
  f.Click(f.CaptionDateRadio);
  // Each box is flipped from whatever it shows, so no stored mark can pass merely by being equal
  // to its starting value.
  for (TDialogPart* box : {&f.PlayMusicCheck, &f.CaptionCheck, &f.MouseMoveCheck, &f.MousePressCheck,
                           &f.KeyboardCheck, &f.ShowCursorCheck, &f.EscKeyCheck, &f.BackdropBlurCheck,
                           &f.PanZoomCheck, &f.KeyControlCheck})
    f.SetChecked(*box, !box->Checked);
  // The order of the boxes must match the list compared after the next start.
  const std::vector<bool> marks = {f.PlayMusicCheck.Checked,  f.CaptionCheck.Checked,    f.MouseMoveCheck.Checked,
                                   f.MousePressCheck.Checked, f.KeyboardCheck.Checked,   f.ShowCursorCheck.Checked,
                                   f.EscKeyCheck.Checked,     f.BackdropBlurCheck.Checked, f.PanZoomCheck.Checked,
                                   f.KeyControlCheck.Checked};
  f._BtnOKClick();
  ASSERT_TRUE(f.Closed());
  // With false the key is opened but not created, so finding it proves that OK made it.
  const auto key = PreferenceKey::Open(UserPreferenceKey(), false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadDword("ImageInterval"), 1000u);
  // The stored number follows the tick, not the settings key of similar name: the box started
  // ticked, was flipped off and gives 0, whereas the settings file holds ForceHide=1 for an
  // unticked box.
  EXPECT_EQ(key->ReadDword("CaptionForceHide"), 0u);  // captions now hidden

  // The next start: the package's own settings again, with the stored preferences laid over them.
  ResetRunState();
  // The reset stands for a new process, so the paths are set again, and OpenPackage runs before
  // Start, which depends on PackagePresent.
  TempFolder = dir_.Folder() + "work/";
  ProgramFile = dir_.Folder() + "bin/saver.scr";
  OpenPackage();
  Start();
  TDistributeConfigModel& g = Form();
  EXPECT_TRUE(g.StretchRadio.Checked);
  EXPECT_TRUE(g.IntelliRadio.Checked);
  EXPECT_EQ(g.BackcolorCb.Value, int32_t(RGB(10, 20, 30)));
  EXPECT_EQ(g.IntervalEdit.Value, 1000);
  EXPECT_EQ(g.SpeedEdit.Value, 2);
  EXPECT_EQ((std::vector<bool>{g.PlayMusicCheck.Checked, g.CaptionCheck.Checked, g.MouseMoveCheck.Checked,
                               g.MousePressCheck.Checked, g.KeyboardCheck.Checked, g.ShowCursorCheck.Checked,
                               g.EscKeyCheck.Checked, g.BackdropBlurCheck.Checked, g.PanZoomCheck.Checked,
                               g.KeyControlCheck.Checked}),
            marks);
  EXPECT_TRUE(g.CaptionDateRadio.Checked);
}

// A package with captions but no placement: the tick puts them at the top, and that placement is
// stored with the other choices, so the next start shows them there too.
TEST_F(DialogModel, CaptionPlacementOfTheTickComesBackAtTheNextStart) {
  StartPackaged("[Set]\nImageInterval=5\n[captions]\na.jpg=Sea\n", {});
  TDistributeConfigModel& f = Form();
  ASSERT_TRUE(f.CaptionCheck.Enabled);
  ASSERT_TRUE(f.CaptionCheck.Checked);
  f._BtnOKClick();
  const auto key = PreferenceKey::Open(UserPreferenceKey(), false);
  ASSERT_TRUE(key);
  // Nobody chose a placement: 4 is what a ticked box stands for when the settings name no
  // Position.
  EXPECT_EQ(key->ReadDword("CaptionPosition"), 4u);

  ResetRunState();
  TempFolder = dir_.Folder() + "work/";
  ProgramFile = dir_.Folder() + "bin/saver.scr";
  OpenPackage();
  // These are the steps of Start done by hand, so that Position can be checked between reading the
  // settings and laying the preferences over them.
  SettingsIni.reset();
  SaverSetting = TSaverSetting{};
  InitPaths();
  ReadSettings();
  EXPECT_EQ(SaverSetting.Position, 0);  // the package's own, before the preferences
  ReadUserPreferences();
  EXPECT_EQ(SaverSetting.Position, 4);
  EXPECT_FALSE(SaverSetting.ForceHide);
}

TEST_F(DialogModel, APreferenceKeyThatCannotBeCreatedStillWritesTheSettings) {
  // A plain file now occupies the path where the configuration folder would go, so no preference
  // key can be created beneath it. The fixture's constructor does not create that folder, which
  // leaves the name free.
  WriteBytes(dir_.Path() / "config", "not a folder");
  StartPackaged("[Set]\nImageInterval=3\n");
  Form().IntervalEdit.Value = 8;
  Form()._BtnOKClick();
  EXPECT_TRUE(Form().Closed());
  // A key that cannot be created is passed over silently, unlike the failed write in the next
  // test, which is reported and keeps the dialog open.
  EXPECT_EQ(errors_, std::vector<std::string>{});
  EXPECT_EQ(Setting("Set", "ImageInterval"), "8");
}

TEST_F(DialogModel, PreferencesThatCannotBeWrittenAreShownAndTheDialogStaysOpen) {
  StartPackaged("[Set]\nImageInterval=3\n");
  // Creating the key beforehand moves the failure from creation, which OK tolerates, to the saving
  // of values.
  PreferenceKey::Open(UserPreferenceKey(), true);  // the key exists; saving values into it fails
  {
    // The limit holds only inside these braces. It must be gone before the second OK, which is
    // expected to succeed in the same dialog.
    testing::FileSizeLimit full(64);
    Form()._BtnOKClick();
  }
  EXPECT_FALSE(Form().Closed());
  // ASSERT rather than EXPECT, because the next line indexes the first message.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("could not be stored"), std::string::npos) << errors_[0];
  Form()._BtnOKClick();  // once the store takes it again, OK goes through
  EXPECT_TRUE(Form().Closed());
}

// Raw settings text with the numbers expected both in the boxes and in the file after OK.
struct NumberCase {
  const char* settings;
  int32_t interval, speed;
};

class DialogNumbers : public DialogModel, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DialogNumbers, BoxesShowValuesOfTheirRange) {
  StartPlain(std::string("[Set]\n") + GetParam().settings);
  EXPECT_EQ(Form().IntervalEdit.Value, GetParam().interval);
  EXPECT_EQ(Form().SpeedEdit.Value, GetParam().speed);
  Form()._BtnOKClick();
  EXPECT_EQ(Setting("Set", "ImageInterval"), std::to_string(GetParam().interval));
  EXPECT_EQ(Setting("Set", "EffectSpeed2"), std::to_string(GetParam().speed));
}

// Text that is no number gives the default 3. Numbers outside the range move to its nearest end:
// 5000 becomes 1000 and -4 becomes 1 for the interval, 9 becomes 5 and 0 becomes 1 for the speed.
// "$10" is read as hexadecimal, giving 16.
INSTANTIATE_TEST_SUITE_P(Cases, DialogNumbers,
                         ::testing::Values(NumberCase{"ImageInterval=abc\nEffectSpeed2=x\n", 3, 3},
                                           NumberCase{"ImageInterval=5000\nEffectSpeed2=9\n", 1000, 5},
                                           NumberCase{"ImageInterval=-4\nEffectSpeed2=0\n", 1, 1},
                                           NumberCase{"ImageInterval=$10\nEffectSpeed2=2\n", 16, 2}));

// The "More" page shows the looks and keys of the file, and "Fill the screen" stands for the size
// none of the three size radios does.
TEST_F(DialogModel, MorePageShowsLooksAndKeysAndFillReplacesTheSizeRadios) {
  StartPlain("[Set]\nImageSize=3\nBackdropBlur=1\nKeyControl=1\n[Caption]\nPosition=3\nCaptionSource=1\n");
  TDistributeConfigModel& f = Form();
  EXPECT_TRUE(f.TabSheet3.Visible);
  EXPECT_EQ(f.TabSheet3.Caption, "More");
  EXPECT_TRUE(f.FillScreenCheck.Checked);
  for (const TDialogPart* size : {&f.OptimizationRadio, &f.OriginalRadio, &f.StretchRadio}) EXPECT_FALSE(size->Checked);
  EXPECT_TRUE(f.BackdropBlurCheck.Checked);
  EXPECT_FALSE(f.PanZoomCheck.Checked);
  EXPECT_TRUE(f.KeyControlCheck.Checked);
  EXPECT_TRUE(f.CaptionDateRadio.Checked && f.CaptionDateRadio.Enabled);
  EXPECT_FALSE(f.CaptionNameRadio.Checked || f.CaptionTitleRadio.Checked);

  // The fill box and the three size radios exclude each other in both directions, although one is
  // a check box: choosing a size clears the fill, and ticking the fill clears the size.
  f.Click(f.OriginalRadio);
  EXPECT_FALSE(f.FillScreenCheck.Checked);
  f.Click(f.FillScreenCheck);
  EXPECT_FALSE(f.OriginalRadio.Checked);
  f.Click(f.FillScreenCheck);  // cleared with no size checked: the usual fit
  EXPECT_TRUE(f.OptimizationRadio.Checked);
  f.Click(f.FillScreenCheck);
  f.Click(f.CaptionTitleRadio);
  EXPECT_FALSE(f.CaptionDateRadio.Checked);
  EXPECT_TRUE(f.FillScreenCheck.Checked);
  EXPECT_FALSE(f.OptimizationRadio.Checked);
  f._BtnOKClick();
  EXPECT_EQ(Setting("Set", "ImageSize"), "3");
  // CaptionSource counts the radios as 0 for name, 1 for date and 2 for title.
  EXPECT_EQ(Setting("Caption", "CaptionSource"), "2");

  // A saver without captions cannot choose where they come from; one untouched keeps its looks.
  StartPlain("[Set]\nImageSize=1\n[Caption]\nPosition=0\n");
  TDistributeConfigModel& g = Form();
  EXPECT_FALSE(g.FillScreenCheck.Checked);
  EXPECT_TRUE(g.OriginalRadio.Checked);
  EXPECT_TRUE(g.CaptionNameRadio.Checked);
  EXPECT_FALSE(g.CaptionNameRadio.Enabled || g.CaptionDateRadio.Enabled || g.FlatGroupBox7.Enabled);
  // The radio is greyed because Position=0 comes without captions, so the click changes nothing
  // and 0 is stored below.
  g.Click(g.CaptionDateRadio);
  EXPECT_TRUE(g.CaptionNameRadio.Checked);
  g.Click(g.PanZoomCheck);
  g._BtnOKClick();
  for (const auto& [section, key, value] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"Set", "ImageSize", "1"},
           {"Set", "BackdropBlur", "0"},
           {"Set", "PanZoom", "1"},
           {"Set", "KeyControl", "0"},
           {"Caption", "CaptionSource", "0"}})
    EXPECT_EQ(Setting(section, key), value) << key;
}

// Unknown numbers are not moved to a neighbouring choice, as the number boxes do; the radios
// simply stay empty, and what OK then stores differs between the two groups.
TEST_F(DialogModel, ChoicesOutsideTheListCheckNoRadio) {
  StartPlain("[Set]\nImageSize=7\nImageSequence=9\n");
  TDistributeConfigModel& f = Form();
  for (const TDialogPart* radio : {&f.OptimizationRadio, &f.OriginalRadio, &f.StretchRadio, &f.NormalizeRadio,
                                   &f.RandomizeRadio, &f.IntelliRadio})
    EXPECT_FALSE(radio->Checked);
  f._BtnOKClick();
  EXPECT_EQ(Setting("Set", "ImageSize"), "7");      // no size checked: kept
  EXPECT_EQ(Setting("Set", "ImageSequence"), "2");  // no order checked: the last choice
}

TEST_F(DialogModel, ReadmeOfAnotherEncodingOrGreatLengthIsShown) {
  // Windows-1252 bytes and a NUL byte.
  StartPackaged("", {{"readme.txt", "Caf\xE9 \x93quoted\x94" + std::string(1, '\0') + "end"}});
  // Byte E9 becomes C3 A9, the bytes 93 and 94 become curly quotes, and the NUL is dropped instead
  // of ending the text. The literal is split before "end" because the compiler would otherwise
  // read the "e" as a further digit of \x9D.
  EXPECT_EQ(Form().memo1.Caption, "Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D" "end");

  std::string big;
  while (big.size() < 5'000'000) big += "A line of a long read-me, \xC3\xA9 included.\r\n";
  StartPackaged("", {{"readme.txt", big}});
  const auto lines = size_t(std::count(big.begin(), big.end(), '\n'));
  // Each line loses exactly one byte, its CR, so the expected size is the original less the number
  // of lines.
  EXPECT_EQ(Form().memo1.Caption.size(), big.size() - lines);  // CR LF became LF

  // One line of megabytes is shown in lines of at most 4096 bytes, none cut inside a character.
  std::string wide;
  while (wide.size() < 3'000'000) wide += "ab\xC3\xA9";
  StartPackaged("", {{"readme.txt", wide}});
  const std::string& shown = Form().memo1.Caption;
  EXPECT_TRUE(IsUtf8(shown));
  size_t longest = 0;
  for (size_t start = 0, end; start < shown.size(); start = end + 1) {
    // After the last line find returns npos, and the minimum turns that into the end of the text,
    // which also ends the loop.
    end = std::min(shown.find('\n', start), shown.size());
    longest = std::max(longest, end - start);
  }
  // The repeated piece is 4 bytes long and 4096 is 1024 of them, so a full line ends between
  // characters and reaches the limit exactly.
  EXPECT_EQ(longest, 4096u);
  // The source has no line breaks of its own, so taking away the inserted ones must give back its
  // full length: nothing was lost at the cuts.
  EXPECT_EQ(shown.size() - size_t(std::count(shown.begin(), shown.end(), '\n')), wide.size());
}

TEST_F(DialogModel, BannerIsShownFromAUsablePicture) {
  Bitmap banner(468, 60, RGB(200, 30, 30));
  // The picture is saved to the scratch folder only to get its PNG bytes; the dialog is given the
  // copy embedded in the package.
  SavePng(banner, dir_.Folder() + "banner.png");
  StartPackaged("[Set]\nBuild_UseBanner=1\nBuild_HideTitle=1\nBuild_BannerTips=Visit us\n"
                "Build_BannerURL=www.example.com/saver\nBuild_BannerImage=banner.png\n",
                {{"banner.png", ReadBytes(dir_.Path() / "banner.png")}});
  TDistributeConfigModel& f = Form();
  EXPECT_TRUE(f.BannerImage.Visible);
  EXPECT_TRUE(f.BannerInFront);
  EXPECT_TRUE(f.BannerImage.HandCursor);
  EXPECT_EQ(f.BannerImage.Hint, "Visit us");
  EXPECT_EQ(f.BannerPicture.Width(), 468);
  f.Click(f.BannerImage);
  EXPECT_EQ(opened_, std::vector<std::string>{"http://www.example.com/saver"});
}

TEST_F(DialogModel, MissingOrBrokenBannerLeavesTheHeader) {
  // Two ways to have no banner: the empty string embeds no file at all, the other embeds one that
  // is not a picture.
  for (const char* files : {"", "broken"}) {
    std::vector<std::pair<std::string, std::string>> embedded;
    if (*files) embedded.push_back({"banner.png", "this is no picture"});
    StartPackaged("[Set]\nScrName=Title\nBuild_UseBanner=1\nBuild_BannerImage=banner.png\nBuild_BannerURL=x\n", embedded);
    EXPECT_FALSE(Form().BannerImage.Visible) << files;
    EXPECT_TRUE(Form().title_label.Visible);
    EXPECT_EQ(Form().title_label.Caption, "Title");
  }
}

TEST_F(DialogModel, LinksOpenOnlyWebAndMailAddressesAsOneArgument) {
  StartPlain("[Set]\nWebsite=http://x.example/a;touch $HOME/pwned`id`|cat\n");
  Form().Click(Form().WebsiteLabel);
  // The address arrives as one unchanged string, with its blank, semicolon, dollar sign and
  // backquotes neither split nor expanded.
  EXPECT_EQ(opened_, std::vector<std::string>{"http://x.example/a;touch $HOME/pwned`id`|cat"});

  // Cleared by hand because the list carries over from one start to the next; after this, neither
  // the file nor the javascript address may reach the service.
  opened_.clear();
  StartPlain("[Set]\nWebsite=file:///etc/passwd\n");
  Form().Click(Form().WebsiteLabel);
  StartPlain("[Set]\nWebsite=javascript:alert(1)\n");
  Form().Click(Form().WebsiteLabel);
  EXPECT_EQ(opened_, std::vector<std::string>{});
}

}  // namespace
}  // namespace tarnix

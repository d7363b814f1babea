/*
 * Checks which picture the show's runner puts up, when, in what style and place, and with what
 * caption. A test writes settings text and picture files, starts the show and moves a driven clock
 * on until enough pictures are recorded in shown_. It then compares those records, the window's
 * surface or the messages on stderr. The settings have to be in place before the show or runner is
 * created. Tests that run several shows clear shown_ and reset form_ in between, so that counts
 * begin again at zero. Two tests build a runner on a form of their own instead.
 */
#include "show/RunTarnixscreen.h"

#include <gtest/gtest.h>

#include "tests/fixtures/PictureFixtures.h"
#include "tests/gfx/PixelAccess.h"
#include "tests/show/ShowFixture.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/Random.h"

namespace tarnix::testing {
namespace {

using RunnerTest = ShowTest;

// Every picture without animation unless a test asks for styles, so completions come at once.
const std::string kNoEffects = "[Set]\nuseeffects=\nImageInterval=3\n";

// Sequence is written as the ImageSequence setting; Expected holds the list indices of the first
// six pictures shown.
struct OrderCase {
  int Sequence;
  std::vector<int32_t> Expected;
};

class RunnerOrderTest : public ShowTest, public ::testing::WithParamInterface<OrderCase> {};

// Six pictures from a list of three make two passes, so the step from index 2 back to 0 is checked
// too.
TEST_P(RunnerOrderTest, ListOrdersRepeatEveryPass) {
  // kNoEffects ends inside [Set], so keys appended to it belong to that section until the text
  // opens another one.
  Settings(kNoEffects + "ImageSequence=" + std::to_string(GetParam().Sequence) + "\n");
  Pictures({"a.png", "b.png", "c.png"});
  StartShow();
  RunUntilShown(6);
  EXPECT_EQ(ShownIndices(), GetParam().Expected);
}

// "Intelligent Random" shuffles the list once at start-up; the runner walks it in order.
INSTANTIATE_TEST_SUITE_P(Orders, RunnerOrderTest,
                         ::testing::Values(OrderCase{0, {0, 1, 2, 0, 1, 2}}, OrderCase{2, {0, 1, 2, 0, 1, 2}}));

// With two pictures, no immediate repeat means strict alternation, checked over 20 pictures. A
// list of one has no other choice, so there index 0 has to come again each time, with a style
// still taken from the set 5, 6, 7.
TEST_F(RunnerTest, ShuffleNeverRepeatsAPictureUnlessThereIsOnlyOne) {
  Settings(kNoEffects + "ImageSequence=1\n");
  Pictures({"a.png", "b.png"});
  StartShow();
  RunUntilShown(20);
  ASSERT_EQ(shown_.size(), 20u);
  for (size_t i = 1; i < shown_.size(); ++i) EXPECT_NE(shown_[i].Index, shown_[i - 1].Index);

  shown_.clear();
  form_.reset();
  Settings("[Set]\nImageSequence=1\nuseeffects=5,6,7,\nImageInterval=1\n");
  Pictures({"a.png"});
  StartShow();
  RunUntilShown(5);
  ASSERT_EQ(shown_.size(), 5u);
  for (const Shown& s : shown_) {
    EXPECT_EQ(s.Index, 0);
    EXPECT_TRUE(s.Style >= 5 && s.Style <= 7) << int(s.Style);
  }
}

// The splash is recorded with index -1 and style 0 although useeffects allows only 5. Four
// pictures are enough to see the list wrap from 1 to 0 without the splash coming back.
TEST_F(RunnerTest, SplashComesOnceAtOnceWithoutCaptionThenTheList) {
  const std::string splash = PictureFile("splash.png", 0x808080);
  Settings("[Set]\nuseeffects=5,\nImageInterval=4\nImageSequence=0\nShowSplash=1\nSplashImage=" + splash +
           "\n[Caption]\nPosition=3\n");
  Pictures({"a.png", "b.png"});
  StartShow();
  RunUntilShown(4);
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_EQ(shown_[0].Index, -1);
  EXPECT_EQ(shown_[0].Style, 0);
  EXPECT_EQ(shown_[0].Caption, "");
  EXPECT_EQ(shown_[0].At, 100u);  // the first tick, without animation
  EXPECT_EQ(shown_[1].Index, 0);
  EXPECT_EQ(shown_[1].Caption, "a");
  // Only a lower bound: a.png is drawn in style 5, so the time of its transition may be added to
  // the 4 s.
  EXPECT_GE(shown_[1].At - shown_[0].At, 4000u);  // the splash stays the interval
  EXPECT_EQ(shown_[2].Index, 1);
  EXPECT_EQ(shown_[3].Index, 0);
}

// The splash is configured and exists, yet without list entries it is not shown either. The 20 s
// span more than six intervals of 3 s, and FirstCycle is still set at the end.
TEST_F(RunnerTest, EmptyListShowsOnlyTheBackground) {
  const std::string splash = PictureFile("splash.png", 0x808080);
  Settings(kNoEffects + "ShowSplash=1\nSplashImage=" + splash + "\n");
  StartShow();
  RunFor(20000);
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(form_->Runner->FirstCycle);
  // A splash would lie centred and leave 0x808080 in the middle, so colour 0 there shows that
  // nothing was drawn.
  const Bitmap& screen = form_->Window().Surface();
  EXPECT_EQ(PixelAt(screen, screen.Width() / 2, screen.Height() / 2), TColor(0));
}

// Each picture takes a different path: a.png has its own style and interval, b.png only its own
// style, and c.png has no style line and an interval that can't be read, so it falls back to style
// 5 and 3 s.
TEST_F(RunnerTest, PictureEffectsAndIntervalsOverrideTheSettings) {
  Settings("[Set]\nuseeffects=5,\nImageInterval=3\nImageSequence=0\n"
           "[effects]\na.png=0,\nb.png=9,\n[intervals]\na.png=5\nc.png=soon\n");
  Pictures({"a.png", "b.png", "c.png"});
  StartShow();
  RunUntilShown(4);
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_EQ(shown_[0].Style, 0);  // only 0 in its set: shown at once, no endless draw
  EXPECT_EQ(shown_[1].Style, 9);
  EXPECT_EQ(shown_[2].Style, 5);
  // a.png stays its own 5 s; the next picture's transition starts only then.
  EXPECT_GE(shown_[1].At - shown_[0].At, 5000u);
  // The 2 s on top leave room for b.png's transition in style 9, which ends after a.png's 5 s are
  // over.
  EXPECT_LT(shown_[1].At - shown_[0].At, 5000u + 2000u);
  // "soon" is no number: c.png stays the general 3 s, like b.png.
  EXPECT_GE(shown_[3].At - shown_[2].At, 3000u);
  // The fourth picture is a.png again, which comes without animation, so a margin of 1 s is enough
  // here.
  EXPECT_LT(shown_[3].At - shown_[2].At, 4000u);
}

// The name a=b.png is looked up as a**b.png in three sections. Each value differs from its
// fallback: "Sea" instead of the file name, style 9 instead of 5, and 7 s instead of 3 s.
TEST_F(RunnerTest, LinesOfANameHoldingEqualsAreFoundUnderItsWrittenKey) {
  // A settings key cannot hold "=": such a name's lines carry "**" in its place.
  Settings("[Set]\nuseeffects=5,\nImageInterval=3\nImageSequence=0\n[Caption]\nPosition=3\n"
           "[captions]\na**b.png=Sea\n[effects]\na**b.png=9,\n[intervals]\na**b.png=7\n");
  Pictures({"a=b.png", "c.png"});
  StartShow();
  RunUntilShown(2);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].Caption, "Sea");
  EXPECT_EQ(shown_[0].Style, 9);
  EXPECT_GE(shown_[1].At - shown_[0].At, 7000u);
  EXPECT_EQ(shown_[1].Caption, "c");
}

// The link stands under the working file's name with the picture's extension before the show
// starts. Writing through it would change the victim file, so the runner has to replace the link,
// show the picture and leave nothing under that name.
TEST_F(RunnerTest, AScrambledPictureIsUnscrambledInTheWorkingFolderNeverThroughALink) {
  Settings(kNoEffects + "ImageEncrypt=1\nImageSize=2\n");
  TempImageFile = TempFolder + "tempimagefile";
  std::string bytes = ReadFileBytes(PictureFile("plain.png", 0x0000FF)).value();
  // Inverting the bits is its own reverse: the first byte of a PNG, 0x89, becomes 0x76, and
  // inverting that gives 0x89 again.
  for (char& c : bytes) c = char(~c);
  WriteBytes(dir_.Folder() + "scrambled.png", bytes);
  SaverSetting.PictureList = {dir_.Folder() + "scrambled.png"};
  WriteBytes(dir_.Folder() + "victim", "keep me");
  std::filesystem::create_symlink(dir_.Folder() + "victim", TempImageFile + ".png");
  StartShow();
  RunUntilShown(1);
  ASSERT_EQ(shown_.size(), 1u);
  const Bitmap& screen = form_->Window().Surface();
  EXPECT_EQ(PixelAt(screen, screen.Width() / 2, screen.Height() / 2), TColor(0x0000FF));
  EXPECT_EQ(ReadFileBytes(dir_.Folder() + "victim"), "keep me");
  // symlink_status looks at the link itself. A plain exists would follow it and also report false
  // for a link whose target is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(TempImageFile + ".png")));
}

// An interval of 0 means no change at all, not a change at every tick: after 60 s a.png is still
// the only picture recorded.
TEST_F(RunnerTest, IntervalZeroKeepsThePictureForGood) {
  Settings("[Set]\nuseeffects=\nImageInterval=0\nImageSequence=0\n");
  Pictures({"a.png", "b.png"});
  StartShow();
  RunFor(60000);
  EXPECT_EQ(ShownIndices(), std::vector<int32_t>{0});
}

// Ini is appended behind the [Set] lines, so it has to open its own section. A preview case checks
// ExpectB only.
struct CaptionCase {
  std::string Ini;
  bool Preview;
  std::string ExpectA, ExpectB;
};

class RunnerCaptionTest : public ShowTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(RunnerCaptionTest, CaptionFromTheCaptionsSectionOrTheFileName) {
  Settings(kNoEffects + "ImageSequence=0\n" + GetParam().Ini);
  Pictures({"a.png", "b.png"});
  // A preview runner is built directly on a small form rather than by StartShow, so the test
  // watches CurrentIndex instead of shown_ and reads the caption from the control. The runner is
  // declared after the form and so is destroyed before it.
  if (GetParam().Preview) {
    TForm form(display_.CreateTopWindow({{0, 0, 160, 120}, true, {}}));
    TRunTarnixscreen runner(form, true);
    RunDriven(loop_, clock_, 60000, [&] { return runner.CurrentIndex == 1; });
    EXPECT_EQ(runner.ShowControl.CaptionText, GetParam().ExpectB);
    return;
  }
  StartShow();
  RunUntilShown(2);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].Caption, GetParam().ExpectA);
  EXPECT_EQ(shown_[1].Caption, GetParam().ExpectB);
}

// Only a.png has a captions line, so b.png falls back to its name without the extension.
// ForceHide=1 and Position=0 suppress even a caption that is written out, and a preview shows
// none.
INSTANTIATE_TEST_SUITE_P(
    Captions, RunnerCaptionTest,
    ::testing::Values(CaptionCase{"[Caption]\nPosition=3\n[captions]\na.png=Summer\n", false, "Summer", "b"},
                      CaptionCase{"[Caption]\nPosition=3\nForceHide=1\n[captions]\na.png=Summer\n", false, "", ""},
                      CaptionCase{"[Caption]\nPosition=0\n[captions]\na.png=Summer\n", false, "", ""},
                      CaptionCase{"[Caption]\nPosition=3\n", true, "", ""}));

// A photograph tells its own caption; the captions section still names a picture's caption, and a
// picture that tells nothing keeps its file name. Dates are written as the C locale does here.
TEST_F(RunnerTest, CaptionSourceTakesTheDateOrTheTitleOfThePhotograph) {
  // The captions stand in list order: harbour, untitled, plain, named. Only the first changes with
  // the source: 0 gives the file name, 1 the date, so 2024:07:14 becomes 07/14/24, and 2 the
  // title.
  const struct {
    int source;
    std::vector<std::string> captions;
  } cases[] = {{0, {"harbour", "untitled", "plain", "Mine"}},
               {1, {"07/14/24", "untitled", "plain", "Mine"}},
               {2, {"Harbour at dawn", "untitled", "plain", "Mine"}}};
  const Bitmap grey(64, 48, RGB(90, 90, 90));
  WriteJpegWithTags(dir_.Folder() + "harbour.jpg", grey, {"2024:07:14 10:30:00", "Harbour at dawn", ""});
  // A date of zeros and a title of one space count as absent, so this picture keeps its file name
  // under every source.
  WriteJpegWithTags(dir_.Folder() + "untitled.jpg", grey, {"0000:00:00 00:00:00", " ", ""});
  WriteJpegWithTags(dir_.Folder() + "named.jpg", grey, {"2020:01:02 03:04:05", "Not this", ""});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    shown_.clear();
    form_.reset();
    Settings(kNoEffects + "ImageSequence=0\n[Caption]\nPosition=3\nCaptionSource=" + std::to_string(c.source) +
             "\n[captions]\nnamed.jpg=Mine\n");
    SaverSetting.PictureList = {dir_.Folder() + "harbour.jpg", dir_.Folder() + "untitled.jpg",
                                PictureFile("plain.png", 0x00FF00), dir_.Folder() + "named.jpg"};
    StartShow();
    RunUntilShown(4);
    std::vector<std::string> captions;
    for (const Shown& shown : shown_) captions.push_back(shown.Caption);
    EXPECT_EQ(captions, c.captions);
  }
}

// Style 1 is animated, so the control hands out frames that can be inspected. The middle pixel of
// the first one is a.png's 0x0000FF if the old picture stays, or the background's 0 if it is
// cleared.
TEST_F(RunnerTest, ClearOldImageStartsEachTransitionFromTheBackground) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    shown_.clear();
    form_.reset();
    Settings(std::string("[Set]\nuseeffects=1,\nImageSequence=0\nImageSize=2\nBackgroundColor=0\nClearOldImage=") +
             (clear ? "1" : "0") + "\n");
    Pictures({"a.png", "b.png"});
    StartShow();
    RunUntilShown(1);
    // The first frame of the second transition starts from the snapshot of what was shown.
    TColor first = 0;
    bool seen = false;
    // Set only after the first picture is complete, so the first call belongs to the second
    // transition. Later calls leave the stored colour alone.
    form_->Runner->ShowControl.OnBeforeNewFrame = [&](TCustomTarnixscreen&, const Bitmap&, Bitmap& screen) {
      if (!seen) first = PixelAt(screen, screen.Width() / 2, screen.Height() / 2);
      seen = true;
    };
    RunUntilShown(2);
    // first starts out as 0, which is also what the clearing case expects; without this check that
    // case would pass even if no frame had come.
    ASSERT_TRUE(seen);
    EXPECT_EQ(first, clear ? TColor(0) : TColor(0x0000FF));
  }
}

TEST_F(RunnerTest, UnusableEntriesGiveWayToTheNextUsableOneAtOnce) {
  for (int sequence : {0, 1}) {
    SCOPED_TRACE(sequence);
    shown_.clear();
    form_.reset();
    Settings(kNoEffects + "ImageSequence=" + std::to_string(sequence) + "\n");
    // Seven entries, three of them unusable: missing, not a picture, a JPEG that is no JPEG.
    Pictures({"a.png", "b.png", "c.png", "d.png"});
    WriteBytes(dir_.Folder() + "broken.png", "not a picture");
    WriteBytes(dir_.Folder() + "broken.jpg", "not a JPEG either");
    TStringList& list = SaverSetting.PictureList;
    // The inserts turn a, b, c, d into missing.png, a, broken.png, b, broken.jpg, c, d, which
    // leaves the usable pictures at indices 1, 3, 5 and 6.
    list.insert(list.begin(), dir_.Folder() + "missing.png");
    list.insert(list.begin() + 2, dir_.Folder() + "broken.png");
    list.insert(list.begin() + 4, dir_.Folder() + "broken.jpg");
    ::testing::internal::CaptureStderr();
    const uint32_t start = clock_.Ticks();
    StartShow();
    // Starting the form reseeds the generator, so the state is fixed afterwards, before the clock
    // has moved to the first tick.
    SetRandomState(7);
    RunUntilShown(12);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(shown_.size(), 12u);
    // In list order the very first entry is missing, so this also shows that skipping an entry
    // doesn't cost an interval of 3 s.
    EXPECT_LT(shown_[0].At - start, 1000u);
    for (size_t k = 0; k < shown_.size(); ++k) {
      const std::string& entry = list[size_t(shown_[k].Index)];
      EXPECT_EQ(entry.find("missing"), std::string::npos) << k;
      EXPECT_EQ(entry.find("broken"), std::string::npos) << k;
      // The next usable picture follows after one interval, never a second one.
      if (k > 0) {
        // One interval is 3000 ms and two would be 6000, so 3500 tells them apart with room for
        // the ticks.
        EXPECT_LT(shown_[k].At - shown_[k - 1].At, 3500u) << k;
      }
    }
    if (sequence == 0) {
      EXPECT_EQ(ShownIndices(), (std::vector<int32_t>{1, 3, 5, 6, 1, 3, 5, 6, 1, 3, 5, 6}));
    }
    // Each unusable entry is named once, with the reason.
    for (const char* name : {"missing.png", "broken.png", "broken.jpg"}) {
      // Twelve pictures from four usable ones are three passes in list order, so a bad entry comes
      // up repeatedly; a second find behind the first must still fail.
      const size_t at = said.find(name);
      ASSERT_NE(at, std::string::npos) << name << "\n" << said;
      EXPECT_EQ(said.find(name, at + 1), std::string::npos) << name << "\n" << said;
    }
  }
}

TEST_F(RunnerTest, ABackdropThatCannotBeShownIsSaidOnceAndTheColourFillsTheScreen) {
  const std::string backdrop = dir_.Folder() + "backdrop.png";
  WriteBytes(backdrop, "not a picture");
  Settings(kNoEffects + "Back_Mode_UseColor=0\nBack_Image_Filename=" + backdrop + "\n");
  Pictures({"a.png", "b.png"});
  ::testing::internal::CaptureStderr();
  StartShow();
  RunUntilShown(4);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown_.size(), 4u);
  // Back_Mode_UseColor=0 asks for the picture; once it fails to load, the control is left in mode
  // 0.
  EXPECT_EQ(form_->Runner->ShowControl.BackdropMode, 0);
  const std::string what = "the backdrop picture \"" + backdrop + "\" cannot be shown, so the background colour fills the screen: ";
  const size_t at = said.find(what);
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(what, at + 1), std::string::npos) << said;
}

// Both files vanish while a.png is on screen. The 10 s cover three intervals without a usable
// entry, yet the timer has to stay on, because only that lets the show recover once the files are
// back.
TEST_F(RunnerTest, APicturePassWithNothingUsableKeepsThePictureAndTriesAgainLater) {
  Settings(kNoEffects + "ImageSequence=0\n");
  Pictures({"a.png", "b.png"});
  StartShow();
  RunUntilShown(1);
  for (const std::string& file : SaverSetting.PictureList) std::remove(file.c_str());
  ::testing::internal::CaptureStderr();
  RunFor(10000);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown_.size(), 1u);  // no transition back to the picture on screen
  EXPECT_NE(said.find("no picture of the list can be shown"), std::string::npos) << said;
  EXPECT_TRUE(form_->Runner->PictureTimer.Enabled());
  Pictures({"a.png", "b.png"});
  // The limit of 4 s is one interval of 3 s plus a margin, so the next try has to succeed.
  RunUntilShown(2, 4000);
  EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(RunnerTest, UnusableEntriesInShuffleAreSkippedUntilOneCanBeShown) {
  // After an unusable draw the runner tries every other entry once, so the one usable picture
  // always comes at the first tick.
  Settings(kNoEffects + "ImageSequence=1\n");
  Pictures({"a.png"});
  for (int i = 0; i < 19; ++i) SaverSetting.PictureList.push_back(dir_.Folder() + "missing" + std::to_string(i) + ".png");
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    shown_.clear();
    form_.reset();
    StartShow();
    SetRandomState(seed);
    // The limit of 1 s is shorter than the 3 s interval, so entry 0 has to be found among the 20
    // without waiting for another turn.
    RunUntilShown(1, 1000);
    EXPECT_EQ(ShownIndices(), std::vector<int32_t>{0});
  }
  // With no usable entry at all the runner stops trying once it has tried them all.
  SaverSetting.PictureList.erase(SaverSetting.PictureList.begin());
  shown_.clear();
  form_.reset();
  StartShow();
  SetRandomState(1);
  RunFor(60000);
  EXPECT_TRUE(shown_.empty());
  // Unlike the show whose files vanish later, nothing has been on screen here, and the timer is
  // switched off after the failed round.
  EXPECT_FALSE(form_->Runner->PictureTimer.Enabled());
}

// Top-left corner of what is not background on the screen.
std::pair<int32_t, int32_t> ShownCorner(const Bitmap& screen) {
  // Starts beyond the last pixel, so a screen of pure background gives (width, height). The minima
  // of x and y are taken separately, which gives the corner of the bounding box; it works because
  // the test pictures contain no pixels of colour 0.
  std::pair<int32_t, int32_t> corner{screen.Width(), screen.Height()};
  for (int32_t y = 0; y < screen.Height(); ++y)
    for (int32_t x = 0; x < screen.Width(); ++x)
      if (PixelAt(screen, x, y) != 0) corner = {std::min(corner.first, x), std::min(corner.second, y)};
  return corner;
}

TEST_F(RunnerTest, RandomPlacementStartsAfterTheFirstPicture) {
  const std::string splash = PictureFile("splash.png", 0x808080);
  Settings(kNoEffects + "ImageSequence=0\nRandomPosition=1\nShowSplash=1\nSplashImage=" + splash + "\n");
  Pictures({"a.png", "b.png", "c.png", "d.png", "e.png"});
  StartShow();
  // 64 x 48 pictures on a 320 x 240 screen: centred at (128, 96).
  const std::pair<int32_t, int32_t> centre{128, 96};
  RunUntilShown(1);
  EXPECT_EQ(ShownCorner(form_->Window().Surface()), centre) << "splash";
  RunUntilShown(2);
  EXPECT_EQ(ShownCorner(form_->Window().Surface()), centre) << "first picture";
  int placedElsewhere = 0;
  for (size_t k = 3; k <= 6; ++k) {
    RunUntilShown(k);
    // Counts 3 to 6 are b.png to e.png, as the splash and a.png take the first two. One of these
    // four may land in the centre by chance, so three elsewhere are enough.
    placedElsewhere += ShownCorner(form_->Window().Surface()) != centre;
  }
  EXPECT_GE(placedElsewhere, 3);
}

// Each row is a speed with its expected step and delay: speed 2 gives step 6 and delay 20. Speed 9
// lies outside 1 to 5 and gets the values of speed 3, step 4 and delay 30.
TEST_F(RunnerTest, SpeedTableSetsStepAndDelay) {
  const std::pair<int, std::pair<int, int>> rows[] = {
      {1, {10, 1}}, {2, {6, 20}}, {3, {4, 30}}, {4, {2, 30}}, {5, {1, 30}}, {9, {4, 30}}};
  for (const auto& [speed, expected] : rows) {
    Settings(kNoEffects + "EffectSpeed2=" + std::to_string(speed) + "\n");
    TForm form(display_.CreateTopWindow({{0, 0, 160, 120}, true, {}}));
    TRunTarnixscreen runner(form, false);
    EXPECT_EQ(runner.ShowControl.Step(), expected.first) << speed;
    EXPECT_EQ(runner.ShowControl.Delay(), expected.second) << speed;
  }
}


}  // namespace
}  // namespace tarnix::testing

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/base/Random.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/Text.h"
#include "toolkit/ui/Clock.h"
#include "tests/fixtures/PictureFixtures.h"
#include "tests/gfx/PixelAccess.h"
#include "toolkit/ui/EventLoop.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

const TColor kColor = RGB(0, 0, 200);       // the control's colour: what padding and borders show
const TColor kPicture = RGB(10, 200, 30);   // a plain picture
const TColor kBackdrop = RGB(120, 60, 90);

TColor PixelAt(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Row(y) + size_t(x) * 3;
  return RGB(p[2], p[1], p[0]);
}

void SetPixel(Bitmap& b, int32_t x, int32_t y, TColor c) { FillRect(b, {x, y, x + 1, y + 1}, c); }

// A control of 1024 x 768 set up like the slideshow's (no auto-size), with a scratch folder.
class PicturePreparationTest : public ::testing::Test {
 protected:
  PicturePreparationTest() : loop_(clock_), control_(loop_) {
    LikeTheShow(control_);
    control_.SetColor(kColor);
    dir_ = std::filesystem::temp_directory_path() /
           ("tarnix-prep-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  ~PicturePreparationTest() override { std::filesystem::remove_all(dir_); }

  static void LikeTheShow(TTarnixscreen& control) {
    control.SetAutoSize(false);
    control.SetBounds(0, 0, 1024, 768);
  }
  static TColor ShownCentre(const TTarnixscreen& control) {
    const Bitmap& shown = control.Picture().GetBitmap();
    return PixelAt(shown, shown.Width() / 2, shown.Height() / 2);
  }
  void Give(int32_t w, int32_t h, TColor c = kPicture) { control_.Picture().Assign(Bitmap(w, h, c)); }
  const Bitmap& Shown() const { return control_.Picture().GetBitmap(); }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  std::string WritePng(const std::string& name, const Bitmap& b) const {
    SavePng(b, File(name));
    return File(name);
  }

  ManualClock clock_;
  EventLoop loop_;
  TTarnixscreen control_;
  std::filesystem::path dir_;
};

// --- Fitting ------------------------------------------------------------------------------------

struct FitCase {
  int mode;
  int32_t pw, ph, expectW, expectH;
};

TEST_F(PicturePreparationTest, FitSizes) {
  const FitCase cases[] = {
      {0, 1600, 1200, 1024, 768},  // equal ratios: the height limits
      {0, 1000, 900, 853, 768},    // only the height is larger: trunc(853.33)
      {0, 2048, 500, 1024, 250},   // the width limits
      {0, 800, 600, 800, 600},     // not larger: left alone
      {2, 800, 600, 1024, 768},    // mode 2 enlarges too
      {2, 100, 400, 192, 768},
      {1, 1600, 600, 1024, 768},   // cropped pictures are always control-sized
      {1, 800, 600, 800, 600},     // not larger: left alone
      {3, 800, 600, 1024, 768},    // mode 3 covers the control: always control-sized
      {3, 2048, 500, 1024, 768},
      {4, 1600, 1200, 1600, 1200}, // no fitting
  };
  for (const FitCase& c : cases) {
    control_.FitMode = uint8_t(c.mode);
    Give(c.pw, c.ph);
    control_.FitToControl();
    EXPECT_EQ(Shown().Width(), c.expectW) << "mode " << c.mode << " " << c.pw << "x" << c.ph;
    EXPECT_EQ(Shown().Height(), c.expectH) << "mode " << c.mode << " " << c.pw << "x" << c.ph;
  }
}

TEST_F(PicturePreparationTest, AJpegDecodedAtAReducedScaleFitsByItsOwnProportions) {
  // 4002 x 3001 decodes at a quarter as 1001 x 751 (rounded up); fitting those proportions would
  // give 999 x 750, the picture's own give 1000 x 749.
  control_.SetBounds(0, 0, 1000, 750);
  testing::WriteJpeg(File("large.jpg"), Bitmap(4002, 3001, kPicture));
  control_.LoadPicture(File("large.jpg"));
  EXPECT_EQ(control_.PictureArea, (Rect{0, 0, 1000, 749}));
}

// A drawing is drawn at the size it is shown at: "Stretch to Screen" draws it large with a sharp
// edge between its halves; "Optimization" keeps its own size.
TEST_F(PicturePreparationTest, AnSvgIsDrawnAtTheSizeItIsShownAt) {
  testing::WriteBytes(File("halves.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' shape-rendering='crispEdges'>"
                      "<rect width='20' height='20' fill='#ff0000'/><rect x='20' width='20' height='20' fill='#00ff00'/></svg>");
  control_.FitMode = 2;
  control_.LoadPicture(File("halves.svg"));
  EXPECT_EQ(control_.PictureArea, (Rect{0, 0, 1024, 512}));
  EXPECT_EQ(PixelAt(Shown(), 511, 384), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(Shown(), 512, 384), RGB(0, 255, 0));
  control_.FitMode = 0;
  control_.LoadPicture(File("halves.svg"));
  EXPECT_EQ(control_.PictureArea, (Rect{0, 0, 40, 20}));
}

// A WebP is decoded at the size it is shown at where the fit shrinks it: every fit mode still
// shows it at its size and place, here four flat quadrants (kept near their colours by the lossy
// coding) that meet at the middle of what is shown.
TEST_F(PicturePreparationTest, AWebpDecodedAtTheSizeShownFitsAndCropsAsTheFitModeSays) {
  control_.SetBounds(0, 0, 200, 100);
  const TColor colours[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(240, 240, 240)};
  Bitmap quadrants(800, 600, colours[0]);
  FillRect(quadrants, {400, 0, 800, 300}, colours[1]);
  FillRect(quadrants, {0, 300, 400, 600}, colours[2]);
  FillRect(quadrants, {400, 300, 800, 600}, colours[3]);
  ASSERT_TRUE(testing::SaveWithRegistry(File("quadrants.webp"), quadrants, "webp"));
  const struct {
    int mode;
    int32_t w, h;
  } cases[] = {{0, 133, 100}, {2, 133, 100}, {3, 200, 100}, {1, 200, 100}};
  for (const auto& c : cases) {
    control_.FitMode = uint8_t(c.mode);
    ASSERT_TRUE(control_.LoadPicture(File("quadrants.webp")));
    ASSERT_EQ(Shown().Width(), c.w) << c.mode;
    ASSERT_EQ(Shown().Height(), c.h) << c.mode;
    for (int q = 0; q < 4; ++q) {
      const TColor seen = PixelAt(Shown(), (q % 2 ? 3 : 1) * c.w / 4, (q / 2 ? 3 : 1) * c.h / 4);
      for (auto component : {GetRValue, GetGValue, GetBValue})
        EXPECT_NEAR(component(seen), component(colours[q]), 24) << "mode " << c.mode << " quadrant " << q;
    }
  }
}

TEST_F(PicturePreparationTest, ShrinkingAveragesInsteadOfDroppingPixels) {
  // Alternating black and white columns, halved: every pixel becomes a mix, none stays pure.
  Bitmap stripes(2048, 1536, RGB(0, 0, 0));
  for (int32_t x = 1; x < 2048; x += 2) FillRect(stripes, {x, 0, x + 1, 1536}, RGB(255, 255, 255));
  control_.Picture().Assign(stripes);
  control_.FitToControl();
  ASSERT_EQ(Shown().Width(), 1024);
  for (int32_t x : {0, 1, 511, 1023}) {
    const int grey = GetRValue(PixelAt(Shown(), x, 400));
    EXPECT_GT(grey, 100) << x;
    EXPECT_LT(grey, 155) << x;
  }
}

// A 4:3 picture on a 16:9 control: scaled by 4 to 1600 x 1200, its rows 37.5..262.5 fill the
// screen, with no border of the control's colour anywhere.
TEST_F(PicturePreparationTest, FillCoversTheControlAndCropsAroundTheCentre) {
  control_.SetBounds(0, 0, 1600, 900);
  Bitmap picture(400, 300, RGB(255, 0, 0));
  FillRect(picture, {0, 150, 400, 300}, RGB(0, 255, 0));
  control_.Picture().Assign(picture);
  control_.FitMode = 3;
  control_.FitToControl();
  ASSERT_EQ(Shown().Width(), 1600);
  ASSERT_EQ(Shown().Height(), 900);
  for (auto [x, y, colour] : {std::tuple{0, 0, RGB(255, 0, 0)}, {1599, 0, RGB(255, 0, 0)}, {800, 447, RGB(255, 0, 0)},
                              {800, 452, RGB(0, 255, 0)}, {0, 899, RGB(0, 255, 0)}, {1599, 899, RGB(0, 255, 0)}})
    EXPECT_EQ(PixelAt(Shown(), x, y), colour) << x << "," << y;
}

// A wide JPEG that fills a 4:3 control must be decoded large enough to cover its height: at a
// quarter it would reach the width only and be enlarged three times, blurring its sharp edge.
TEST_F(PicturePreparationTest, FillDecodesAJpegLargeEnoughToCover) {
  control_.SetBounds(0, 0, 1000, 750);
  Bitmap halves(4000, 1000, RGB(0, 0, 0));
  FillRect(halves, {2000, 0, 4000, 1000}, RGB(255, 255, 255));
  testing::WriteJpeg(File("wide.jpg"), halves);
  control_.FitMode = 3;
  control_.LoadPicture(File("wide.jpg"));
  ASSERT_EQ(Shown().Width(), 1000);
  EXPECT_EQ(GetRValue(PixelAt(Shown(), 499, 375)), 0);
  EXPECT_EQ(GetRValue(PixelAt(Shown(), 500, 375)), 255);
}

TEST_F(PicturePreparationTest, CropKeepsTheMiddleAndCentresTheShortSide) {
  // 1600 x 600: columns 288..1311 land at 0..1023, the 600 rows at 84..683.
  Bitmap picture(1600, 600, kPicture);
  FillRect(picture, {288, 0, 289, 600}, RGB(255, 0, 0));
  FillRect(picture, {1311, 0, 1312, 600}, RGB(0, 255, 0));
  FillRect(picture, {287, 0, 288, 600}, RGB(255, 255, 255));
  FillRect(picture, {1312, 0, 1313, 600}, RGB(255, 255, 255));
  control_.Picture().Assign(picture);
  control_.FitMode = 1;
  control_.FitToControl();
  ASSERT_EQ(Shown().Width(), 1024);
  ASSERT_EQ(Shown().Height(), 768);
  EXPECT_EQ(PixelAt(Shown(), 0, 84), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(Shown(), 1023, 683), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(Shown(), 500, 83), kColor);
  EXPECT_EQ(PixelAt(Shown(), 500, 684), kColor);
  EXPECT_EQ(PixelAt(Shown(), 500, 84), kPicture);
}

// --- Backdrop and random position -----------------------------------------------------------------

TEST_F(PicturePreparationTest, RandomPositionDrawsXThenY) {
  control_.RandomPosition = true;
  Give(400, 300);
  SetRandomState(4242);
  const int32_t x = Random(1024 - 400);
  const int32_t y = Random(768 - 300);
  SetRandomState(4242);
  control_.ComposeOnBackdrop();
  ASSERT_EQ(Shown().Width(), 1024);
  EXPECT_EQ(PixelAt(Shown(), x, y), kPicture);
  EXPECT_EQ(PixelAt(Shown(), x + 399, y + 299), kPicture);
  if (x > 0) {
    EXPECT_EQ(PixelAt(Shown(), x - 1, y), kColor);
  }
  if (y > 0) {
    EXPECT_EQ(PixelAt(Shown(), x, y - 1), kColor);
  }
  if (x + 400 < 1024) {
    EXPECT_EQ(PixelAt(Shown(), x + 400, y), kColor);
  }
}

TEST_F(PicturePreparationTest, NoRandomPlacementForAControlSizedPicture) {
  control_.RandomPosition = true;
  Give(1024, 768);
  SetRandomState(99);
  control_.ComposeOnBackdrop();
  EXPECT_EQ(RandomState(), 99u);  // nothing drawn from the generator
  EXPECT_EQ(Shown().Width(), 1024);
  EXPECT_EQ(PixelAt(Shown(), 0, 0), kPicture);
}

TEST_F(PicturePreparationTest, RandomPositionCentresAlongAnAxisWhereThePictureIsLarger) {
  control_.RandomPosition = true;
  Bitmap wide(2048, 300, kPicture);
  FillRect(wide, {512, 0, 513, 300}, RGB(255, 0, 0));  // lands at x 0 when centred
  control_.Picture().Assign(wide);
  SetRandomState(7);
  const int32_t y = Random(768 - 300);
  SetRandomState(7);
  control_.ComposeOnBackdrop();
  EXPECT_EQ(PixelAt(Shown(), 0, y), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(Shown(), 1, y + 299), kPicture);
}

TEST_F(PicturePreparationTest, BackdropTiledOrStretchedBehindTheCentredPicture) {
  Bitmap tile(2, 2, kBackdrop);
  SetPixel(tile, 1, 1, RGB(255, 255, 0));
  control_.BackdropPicture = std::make_unique<Picture>();
  control_.BackdropPicture->Assign(tile);

  control_.BackdropMode = 1;
  Give(24, 8);
  control_.ComposeOnBackdrop();
  ASSERT_EQ(Shown().Width(), 1024);
  EXPECT_EQ(PixelAt(Shown(), 0, 0), kBackdrop);
  EXPECT_EQ(PixelAt(Shown(), 3, 5), RGB(255, 255, 0));
  EXPECT_EQ(PixelAt(Shown(), 500, 380), kPicture);  // (1024 - 24) / 2 = 500, (768 - 8) / 2 = 380
  EXPECT_EQ(PixelAt(Shown(), 499, 380), kBackdrop);

  control_.BackdropPicture->Assign(Bitmap(4, 4, kBackdrop));
  control_.BackdropMode = 2;
  Give(24, 8);
  control_.ComposeOnBackdrop();
  EXPECT_EQ(PixelAt(Shown(), 1023, 767), kBackdrop);
  EXPECT_EQ(PixelAt(Shown(), 523, 387), kPicture);
}

// Around a fitted picture, and in the bands a crop leaves, the blurred backdrop is neither flat nor
// the control's colour, nor black; it takes the place of a backdrop picture, and the picture
// itself is untouched where it lies.
TEST_F(PicturePreparationTest, BlurredBackdropFillsTheAreaAroundThePicture) {
  struct Case {
    uint8_t fit;
    int32_t pw, ph;
    Rect around, inside;  // a strip of the backdrop and a pixel of the picture
  };
  const Case cases[] = {
      {0, 768, 768, {0, 100, 128, 101}, {512, 384, 513, 385}},    // a square picture: bars left and right
      {1, 1600, 600, {100, 0, 101, 84}, {512, 400, 513, 401}},    // cropped to the width: bands above and below
  };
  control_.BackdropPicture = std::make_unique<Picture>();
  control_.BackdropPicture->Assign(Bitmap(8, 8, kBackdrop));
  control_.BackdropMode = 2;
  control_.BackdropBlur = true;
  for (const Case& c : cases) {
    control_.FitMode = c.fit;
    Bitmap picture(c.pw, c.ph);
    for (int32_t y = 0; y < c.ph; ++y)
      for (int32_t x = 0; x < c.pw; ++x) SetPixel(picture, x, y, RGB(uint8_t(x * 255 / c.pw), 120, uint8_t(y * 255 / c.ph)));
    control_.Picture().Assign(picture);
    control_.FitToControl();
    control_.ComposeOnBackdrop();
    ASSERT_EQ(Shown().Width(), 1024);
    ASSERT_EQ(Shown().Height(), 768);
    std::set<TColor> seen;
    for (int32_t y = c.around.Top; y < c.around.Bottom; ++y)
      for (int32_t x = c.around.Left; x < c.around.Right; ++x) {
        const TColor p = PixelAt(Shown(), x, y);
        EXPECT_NE(p, kColor);
        EXPECT_NE(p, kBackdrop);
        EXPECT_GT(GetGValue(p), 40) << "fit " << int(c.fit) << " at " << x << "," << y;  // darkened, not black
        EXPECT_LT(GetGValue(p), 120);
        seen.insert(p);
      }
    EXPECT_GT(seen.size(), 4u) << "fit " << int(c.fit);
    EXPECT_EQ(GetGValue(PixelAt(Shown(), c.inside.Left, c.inside.Top)), 120) << "fit " << int(c.fit);
  }
}

TEST_F(PicturePreparationTest, NoBlurredBackdropForAPictureThatCoversTheControl) {
  control_.BackdropBlur = true;
  Give(1024, 768);
  control_.ComposeOnBackdrop();
  EXPECT_EQ(PixelAt(Shown(), 0, 0), kPicture);
}

TEST_F(PicturePreparationTest, NothingToComposeWithoutBackdropOrRandomPosition) {
  Give(400, 300);
  control_.ComposeOnBackdrop();
  EXPECT_EQ(Shown().Width(), 400);
}

// --- Padding ------------------------------------------------------------------------------------

TEST_F(PicturePreparationTest, PadsASmallerPictureToCoverThePreviousOne) {
  control_.PreviousPicture = std::make_unique<Picture>();
  control_.PreviousPicture->Assign(Bitmap(1024, 768, RGB(1, 2, 3)));
  Give(853, 768);
  control_.PadToPrevious();
  ASSERT_EQ(Shown().Width(), 1027);
  ASSERT_EQ(Shown().Height(), 771);
  EXPECT_EQ(PixelAt(Shown(), 88, 2), kPicture);
  EXPECT_EQ(PixelAt(Shown(), 88 + 852, 2 + 767), kPicture);
  EXPECT_EQ(PixelAt(Shown(), 87, 2), kColor);
  EXPECT_EQ(PixelAt(Shown(), 88, 1), kColor);
  EXPECT_EQ(PixelAt(Shown(), 88 + 853, 2), kColor);
  // The previous picture is now the new one before padding.
  EXPECT_EQ(control_.PreviousPicture->Width(), 853);
  EXPECT_EQ(control_.PreviousPicture->Height(), 768);
}

TEST_F(PicturePreparationTest, NoPaddingForAPictureAtLeastAsLargeAsThePreviousOne) {
  control_.PreviousPicture = std::make_unique<Picture>();
  control_.PreviousPicture->Assign(Bitmap(800, 600));
  Give(1024, 600);
  control_.PadToPrevious();
  EXPECT_EQ(Shown().Width(), 1024);
  EXPECT_EQ(Shown().Height(), 600);
  EXPECT_EQ(control_.PreviousPicture->Width(), 1024);
}

TEST_F(PicturePreparationTest, PadToClientAlwaysCoversTheControlAndThreePixelsMore) {
  control_.PadToClient = true;
  Give(1024, 768);
  control_.PadToPrevious();
  EXPECT_EQ(Shown().Width(), 1027);
  EXPECT_EQ(Shown().Height(), 771);
  EXPECT_EQ(PixelAt(Shown(), 2, 2), kPicture);
  EXPECT_EQ(PixelAt(Shown(), 1, 1), kColor);
}

TEST_F(PicturePreparationTest, BackdropPicturesAreNeitherPaddedNorRemembered) {
  control_.BackdropMode = 1;
  control_.PadToClient = true;
  Give(500, 500);
  control_.PadToPrevious();
  EXPECT_EQ(Shown().Width(), 500);
  EXPECT_FALSE(control_.PreviousPicture);
}

// --- Caption ------------------------------------------------------------------------------------

// Where the ink of the caption lies on a canvas that started all black.
Rect InkBounds(const Bitmap& b) {
  Rect r{b.Width(), b.Height(), 0, 0};
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (PixelAt(b, x, y) != RGB(0, 0, 0)) r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                                                 std::max(r.Bottom, y + 1)};
  return r;
}

TEST_F(PicturePreparationTest, CaptionPositions) {
  control_.CaptionText = "Harbour at dusk";
  control_.CaptionFont.Color = RGB(255, 255, 255);
  control_.CaptionFont.Size = 14;
  const TextSize text = TextExtent(control_.CaptionFont, control_.CaptionText);
  ASSERT_GT(text.cx, 0);
  ASSERT_GT(text.cy, 0);
  const int32_t th = text.cy + 10, x = (1024 - text.cx) / 2;
  struct Case {
    int position;
    int32_t areaHeight, captionX, captionY;
    Point expected;
  };
  const Case cases[] = {
      {1, 500, 0, 0, {x, 134 + 500 + 10}},    // below the centred picture
      {1, 768, 0, 0, {x, 768 - th}},          // below a full-height picture: capped at the bottom
      {2, 500, 0, 0, {x, 134 - th}},          // above it
      {2, 768, 0, 0, {x, 10}},                // above a full-height picture: raised to 10
      {4, 500, 0, 0, {x, 10}},                // top of the control
      {3, 500, 0, 0, {x, 768 - th}},          // bottom of the control
      {9, 500, 0, 0, {x, 768 - th}},          // any other value: bottom
      {5, 500, 40, 50, {40, 50}},
      {5, 500, -10, 2000, {0, 768 - text.cy}},
      {5, 500, 2000, -3, {1024 - text.cx, 0}},
  };
  for (const Case& c : cases) {
    control_.CaptionPosition = uint8_t(c.position);
    control_.PictureArea = {0, 0, 700, c.areaHeight};
    control_.CaptionX = c.captionX;
    control_.CaptionY = c.captionY;
    Bitmap canvas(1024, 768, RGB(0, 0, 0));
    DrawCaption(control_, canvas);
    const Rect ink = InkBounds(canvas);
    const Rect box{c.expected.X, c.expected.Y, c.expected.X + text.cx, c.expected.Y + text.cy};
    SCOPED_TRACE("position " + std::to_string(c.position) + " area height " + std::to_string(c.areaHeight));
    ASSERT_FALSE(IsRectEmpty(ink));
    EXPECT_GE(ink.Left, box.Left);
    EXPECT_GE(ink.Top, box.Top);
    EXPECT_LE(ink.Right, box.Right);
    EXPECT_LE(ink.Bottom, box.Bottom);
    // The ink fills most of the box, so a caption drawn a line away would be caught.
    EXPECT_GT(RectWidth(ink), text.cx / 2);
    EXPECT_GT(RectHeight(ink), text.cy / 3);
  }
}

TEST_F(PicturePreparationTest, NoCaptionWithoutTextOrPosition) {
  control_.CaptionFont.Color = RGB(255, 255, 255);
  for (auto [text, position] : {std::pair{"", 3}, std::pair{"text", 0}}) {
    control_.CaptionText = text;
    control_.CaptionPosition = uint8_t(position);
    Bitmap canvas(1024, 768, RGB(0, 0, 0));
    DrawCaption(control_, canvas);
    EXPECT_TRUE(IsRectEmpty(InkBounds(canvas)));
    Give(300, 200);
    control_.AddCaption();
    EXPECT_EQ(Shown().Width(), 300);
  }
}

TEST_F(PicturePreparationTest, AddCaptionPutsThePictureCentredOnAControlSizedBitmap) {
  control_.CaptionText = "x";
  control_.CaptionPosition = 4;
  control_.CaptionFont.Color = RGB(255, 255, 255);
  Give(300, 200);
  control_.PictureArea = {0, 0, 300, 200};
  control_.AddCaption();
  ASSERT_EQ(Shown().Width(), 1024);
  EXPECT_EQ(PixelAt(Shown(), 362, 284), kPicture);  // (1024 - 300) / 2, (768 - 200) / 2
  EXPECT_EQ(PixelAt(Shown(), 361, 284), kColor);
  EXPECT_EQ(PixelAt(Shown(), 362 + 300, 284), kColor);
}

// --- Loading ------------------------------------------------------------------------------------

TEST_F(PicturePreparationTest, LoadPicturePreparesAFileCompletely) {
  control_.PreviousPicture = std::make_unique<Picture>();
  control_.PreviousPicture->Assign(Bitmap(1024, 768));
  const std::string file = WritePng("wide.png", Bitmap(2000, 1000, kPicture));
  control_.LoadPicture(file);
  // Fitted to 1024 x 512, then padded against the 1024 x 768 previous picture.
  EXPECT_EQ(control_.PictureArea, (Rect{0, 0, 1024, 512}));
  EXPECT_EQ(Shown().Width(), 1027);
  EXPECT_EQ(Shown().Height(), 771);
  // At ox = (1027 - 1024) / 2 + 1 = 2, oy = (771 - 512) / 2 + 1 = 130.
  EXPECT_EQ(PixelAt(Shown(), 2, 130), kPicture);
  EXPECT_EQ(PixelAt(Shown(), 1, 130), kColor);
  EXPECT_EQ(PixelAt(Shown(), 2, 129), kColor);
  EXPECT_EQ(control_.PreviousPicture->Height(), 512);
}

TEST_F(PicturePreparationTest, WithoutPrepareOnLoadThePictureIsOnlyLoaded) {
  control_.PrepareOnLoad = false;
  EXPECT_TRUE(control_.LoadPicture(WritePng("big.png", Bitmap(2000, 1000, kPicture))));
  EXPECT_EQ(Shown().Width(), 2000);
  EXPECT_FALSE(control_.PreviousPicture);
}

TEST_F(PicturePreparationTest, AMissingJpegKeepsTheOldPictureAndStillPreparesIt) {
  Give(2048, 1536);
  EXPECT_FALSE(control_.LoadPicture(File("not-there.jpg")));  // nothing new to show
  EXPECT_EQ(Shown().Width(), 1024);
  EXPECT_EQ(Shown().Height(), 768);
}

TEST_F(PicturePreparationTest, AnUnreadableFileLeavesThePictureAsItWas) {
  std::ofstream(File("broken.png")) << "not a picture at all";
  std::ofstream(File("broken.jpg")) << "not a picture at all";
  for (const std::string name : {"broken.png", "broken.jpg", "not-there.png", "not-there.gif"}) {
    Give(2048, 1536);
    std::string failure;
    EXPECT_FALSE(control_.LoadPicture(File(name), &failure)) << name;
    EXPECT_FALSE(failure.empty()) << name;
    EXPECT_EQ(Shown().Width(), 2048) << name;
    EXPECT_THROW(LoadPictureFile(control_, control_.Picture(), File(name)), TGraphicError) << name;
  }
}

TEST_F(PicturePreparationTest, AnEmptyControlPictureWithAMissingJpegStaysEmpty) {
  control_.FitMode = 2;
  control_.RandomPosition = true;
  control_.LoadPicture(File("not-there.jpg"));
  EXPECT_FALSE(control_.Picture().HasGraphic());
  EXPECT_FALSE(control_.PreviousPicture);
}

TEST_F(PicturePreparationTest, TheExtensionChoosesTheLoaderWhateverItsCase) {
  const Bitmap content(30, 20, kPicture);
  // PNG content loads through the format registry under its own name...
  Picture loaded;
  LoadPictureFile(control_, loaded, WritePng("plain.PnG", content));
  EXPECT_EQ(loaded.Width(), 30);
  // ...but a JPEG extension in any case sends it to the JPEG decoder, which refuses it.
  for (const std::string name : {"photo.jpg", "photo.Jpg", "photo.JPEG", "photo.jpeg"})
    EXPECT_THROW(LoadPictureFile(control_, loaded, WritePng(name, content)), TGraphicError) << name;
}

TEST_F(PicturePreparationTest, TransparentPartsOfAGifShowTheControlColour) {
  // A 2 x 1 GIF: pixel 0 is the transparent index, pixel 1 red.
  const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                               0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                               0x44, 0x0A, 0x00, 0x3B};
  std::ofstream(File("dot.GIF"), std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
  Picture loaded;
  LoadPictureFile(control_, loaded, File("dot.GIF"));
  ASSERT_EQ(loaded.Width(), 2);
  EXPECT_FALSE(loaded.HasAlpha());
  EXPECT_EQ(PixelAt(loaded.GetBitmap(), 0, 0), kColor);
  EXPECT_EQ(PixelAt(loaded.GetBitmap(), 1, 0), RGB(255, 0, 0));
}


// --- Reading ahead ------------------------------------------------------------------------------

// What a load gave; before it, the control held the same small picture.
struct LoadResult {
  bool loaded;
  std::string failure;
  Bitmap shown;
};
LoadResult LoadInto(TTarnixscreen& control, const std::string& file, uint8_t fitMode, bool readAhead) {
  control.FitMode = fitMode;
  control.Picture().Assign(Bitmap(30, 20, RGB(1, 2, 3)));
  if (readAhead) control.ReadAhead(file);
  LoadResult result;
  result.loaded = control.LoadPicture(file, &result.failure);
  result.shown = control.Picture().GetBitmap();
  return result;
}

// What was read ahead is what a load would have given: the picture, its preparation by its own
// size (a JPEG decoded at a reduced scale), a drawing's size, the colour behind transparent parts,
// and a failure with its words.
TEST_F(PicturePreparationTest, ALoadOfWhatWasReadAheadGivesWhatALoadGives) {
  testing::WriteJpeg(File("large.jpg"), testing::Numbered(2400, 1000));
  testing::WriteBytes(File("halves.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                      "<rect width='20' height='20' fill='#ff0000'/><rect x='20' width='20' height='20' fill='#00ff00'/></svg>");
  testing::GifSpec gif;
  gif.width = gif.height = 2;
  gif.indices = {0, 1, 1, 0};
  gif.palette = {0xFFFFFF, 0x00FF00};
  gif.transparent = 0;
  testing::WriteGif(File("holes.gif"), gif);
  testing::WriteBytes(File("broken.png"), "not a picture");
  const struct {
    const char* file;
    uint8_t fitMode;
  } cases[] = {{"large.jpg", 0}, {"large.jpg", 3}, {"halves.svg", 2}, {"holes.gif", 0},
               {"missing.jpg", 0}, {"broken.png", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " fit " + std::to_string(c.fitMode));
    // Each on a control of its own, as a load depends on the picture prepared before.
    LoadResult results[2];
    for (bool readAhead : {false, true}) {
      TTarnixscreen control(loop_);
      LikeTheShow(control);
      control.SetColor(kColor);
      results[readAhead] = LoadInto(control, File(c.file), c.fitMode, readAhead);
    }
    const LoadResult &expected = results[0], &ahead = results[1];
    EXPECT_EQ(ahead.loaded, expected.loaded);
    EXPECT_EQ(ahead.failure, expected.failure);
    EXPECT_TRUE(testing::SamePixels(ahead.shown, expected.shown));
  }
}

// The file is changed on disk once it was read ahead: a load that takes the read-ahead shows
// the first picture, one that decodes afresh the second.
TEST_F(PicturePreparationTest, ALoadWithOtherSettingsOrOfAnotherFileDecodesAfresh) {
  const TColor before = RGB(200, 0, 0), after = RGB(0, 200, 0);
  const struct {
    const char* change;
    std::function<void(TTarnixscreen&)> apply;
    TColor expected;
  } cases[] = {
      {"nothing", [](TTarnixscreen&) {}, before},
      {"the size", [](TTarnixscreen& c) { c.SetBounds(0, 0, 800, 600); }, after},
      {"the fit mode", [](TTarnixscreen& c) { c.FitMode = 3; }, after},
      {"the colour", [](TTarnixscreen& c) { c.SetColor(RGB(9, 9, 9)); }, after},
      {"another file loaded first", [&](TTarnixscreen& c) { c.LoadPicture(WritePng("other.png", Bitmap(8, 8))); }, after},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    TTarnixscreen control(loop_);
    LikeTheShow(control);
    const std::string file = WritePng("picture.png", Bitmap(200, 100, before));
    control.ReadAhead(file);
    control.ReadAheadWorker().Wait();
    WritePng("picture.png", Bitmap(200, 100, after));
    c.apply(control);
    ASSERT_TRUE(control.LoadPicture(file));
    EXPECT_EQ(ShownCentre(control), c.expected);
  }
}


// --- Keeping decoded pictures -------------------------------------------------------------------

// The file is loaded, then rewritten on disk: with its size and modification time as before, a
// load that takes the kept picture shows the first content, one that decodes afresh the second.
TEST_F(PicturePreparationTest, APictureShownAgainIsTakenFromWhatWasKeptUnlessItsFileOrRequestChanged) {
  namespace fs = std::filesystem;
  const TColor before = RGB(200, 0, 0), after = RGB(0, 200, 0);
  const auto restoreTime = [](const std::string& file, fs::file_time_type time) { fs::last_write_time(file, time); };
  const struct {
    const char* change;
    std::function<void(TTarnixscreen&, const std::string& file, fs::file_time_type time)> apply;
    TColor expected;
  } cases[] = {
      {"only the content", [&](TTarnixscreen&, const std::string& f, fs::file_time_type t) { restoreTime(f, t); },
       before},
      {"the modification time", [&](TTarnixscreen&, const std::string& f, fs::file_time_type t) {
         restoreTime(f, t + std::chrono::milliseconds(1));
       }, after},
      {"the size", [&](TTarnixscreen&, const std::string& f, fs::file_time_type t) {
         WritePng("picture.png", Bitmap(200, 101, RGB(0, 200, 0)));
         restoreTime(f, t);
       }, after},
      {"the control's size", [&](TTarnixscreen& c, const std::string& f, fs::file_time_type t) {
         restoreTime(f, t);
         c.SetBounds(0, 0, 800, 600);
       }, after},
      {"the fit mode", [&](TTarnixscreen& c, const std::string& f, fs::file_time_type t) {
         restoreTime(f, t);
         c.FitMode = 3;
       }, after},
      {"the colour", [&](TTarnixscreen& c, const std::string& f, fs::file_time_type t) {
         restoreTime(f, t);
         c.SetColor(RGB(9, 9, 9));
       }, after},
      {"the content, the cache then emptied", [&](TTarnixscreen& c, const std::string& f, fs::file_time_type t) {
         restoreTime(f, t);
         c.DecodedPictures().SetBound(0);
       }, after},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    TTarnixscreen control(loop_);
    LikeTheShow(control);
    const std::string file = WritePng("picture.png", Bitmap(200, 100, before));
    const uintmax_t size = fs::file_size(file);
    const fs::file_time_type time = fs::last_write_time(file);
    ASSERT_TRUE(control.LoadPicture(file));
    control.LoadPicture(WritePng("other.png", Bitmap(8, 8)));
    WritePng("picture.png", Bitmap(200, 100, after));
    ASSERT_EQ(fs::file_size(file), size) << "the second content must be as long as the first";
    c.apply(control, file, time);
    ASSERT_TRUE(control.LoadPicture(file));
    EXPECT_EQ(ShownCentre(control), c.expected);
  }
}

// A picture kept is not decoded ahead again; the file changed on disk is.
TEST_F(PicturePreparationTest, APictureKeptIsNotReadAheadUnlessItsFileChanged) {
  namespace fs = std::filesystem;
  const std::string file = WritePng("picture.png", Bitmap(200, 100, kPicture));
  ASSERT_TRUE(control_.LoadPicture(file));
  control_.ReadAhead(file);
  EXPECT_FALSE(control_.ReadAheadWorker().Take(control_.LoadRequest(file)));
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
  control_.ReadAhead(file);
  EXPECT_TRUE(control_.ReadAheadWorker().Take(control_.LoadRequest(file)));
}

// The file is rewritten once it was read ahead: the load shows what was read ahead, and the next
// one the file as it is now, not the read-ahead kept as if it were the rewritten file.
TEST_F(PicturePreparationTest, APictureReadAheadIsKeptAsItsFileWasWhenReadAhead) {
  namespace fs = std::filesystem;
  const TColor before = RGB(200, 0, 0), after = RGB(0, 200, 0);
  const std::string file = WritePng("picture.png", Bitmap(200, 100, before));
  const fs::file_time_type time = fs::last_write_time(file);
  control_.ReadAhead(file);
  control_.ReadAheadWorker().Wait();
  WritePng("picture.png", Bitmap(200, 100, after));
  fs::last_write_time(file, time + std::chrono::seconds(1));
  for (TColor expected : {before, after}) {
    ASSERT_TRUE(control_.LoadPicture(file));
    EXPECT_EQ(PixelAt(Shown(), Shown().Width() / 2, Shown().Height() / 2), expected);
  }
}

// A decode that failed is tried again: the file mended with the very same size and time shows.
TEST_F(PicturePreparationTest, AFailedDecodeIsNotKept) {
  namespace fs = std::filesystem;
  const std::string file = WritePng("picture.png", Bitmap(200, 100, kPicture));
  const std::string content = testing::ReadBytes(file);
  const fs::file_time_type time = fs::last_write_time(file);
  testing::WriteBytes(file, std::string(content.size(), 'x'));
  fs::last_write_time(file, time);
  std::string failure;
  EXPECT_FALSE(control_.LoadPicture(file, &failure));
  EXPECT_FALSE(failure.empty());
  testing::WriteBytes(file, content);
  fs::last_write_time(file, time);
  ASSERT_TRUE(control_.LoadPicture(file, &failure));
  EXPECT_EQ(PixelAt(Shown(), Shown().Width() / 2, Shown().Height() / 2), kPicture);
}

}  // namespace
}  // namespace tarnix

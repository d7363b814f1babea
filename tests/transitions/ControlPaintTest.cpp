/*
 * Checks where the picture, its background and its repaint requests land once the control is
 * stretched, centred, resized or made transparent. Painted results are read from the window's
 * surface after ProcessMessages has run the pending paint. Repaint requests are read from
 * InvalidArea or LastPresented, and those tests call Update first so that areas left by Execute do
 * not mix with the one under test. The static helpers FitRect and TileGraphic are tested without
 * any control.
 */
#include <thread>

#include "tests/transitions/ControlFixture.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix::testing {
namespace {

using ControlPaintTest = ControlFixture;

TEST(FitRectTest, LargestRectangleOfThePicturesProportionsCentred) {
  // P is the picture and C the area to fill. In the first case the width limits: 400 x 300 doubles
  // to 800 x 600, and the 200 rows left over are split into 100 above and below. In the last case
  // only the size of P counts, not its negative origin: 1200 x 900 has the proportions of 1024 x
  // 768 and fills it.
  struct Case {
    Rect P, C, Expected;
  } cases[] = {
      {{0, 0, 400, 300}, {0, 0, 800, 800}, {0, 100, 800, 700}},
      {{0, 0, 300, 400}, {0, 0, 800, 800}, {100, 0, 700, 800}},
      {{0, 0, 400, 400}, {10, 20, 210, 120}, {60, 20, 160, 120}},  // tie on no axis: height limits
      {{-88, -66, 1112, 834}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) EXPECT_EQ(TCustomTarnixscreen::FitRect(c.P, c.C), c.Expected);
}

// The geometry examples are checked on a large window: the picture is red, the control blue.
struct StretchTest : ::testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
  HeadlessWindow window{loop, 800, 800};
  TTarnixscreen control{loop, &window};
  // Style 0 without a worker finishes inside Execute, so Show needs only one round of messages to
  // bring the picture to the surface.
  StretchTest() {
    control.SetAutoSize(false);
    control.SetBounds(0, 0, 800, 800);
    control.SetColor(kBlue);
    control.SetStyle(0);
    control.SetThreaded(false);
  }
  void Show(int32_t w, int32_t h) {
    const Picture p = SolidPicture(w, h, kRed);
    control.SetPicture(&p);
    control.Execute();
    loop.ProcessMessages();
  }
  TColor Shown(int32_t x, int32_t y) const { return PixelAt(window.Surface(), x, y); }
};

TEST_F(StretchTest, StretchFineKeepsTheProportions) {
  control.SetStretch(true);
  control.SetStretchFine(true);
  Show(400, 300);
  // The picture is fitted to rows 100 to 699, so the probes sit on both sides of its upper and
  // lower edges.
  EXPECT_EQ(Shown(400, 99), kBlue);
  EXPECT_EQ(Shown(400, 100), kRed);
  EXPECT_EQ(Shown(0, 400), kRed);
  EXPECT_EQ(Shown(799, 699), kRed);
  EXPECT_EQ(Shown(400, 700), kBlue);
}

TEST_F(StretchTest, StretchAloneFillsTheClientArea) {
  control.SetStretch(true);
  Show(400, 300);
  EXPECT_EQ(Shown(0, 0), kRed);
  EXPECT_EQ(Shown(799, 799), kRed);
}

TEST_F(StretchTest, FrameRectanglesAreMappedToTheStretchedPlace) {
  control.SetStretch(true);
  control.SetStretchFine(true);
  control.SetManual(true);
  const Picture p = SolidPicture(400, 300, kRed);
  control.SetPicture(&p);
  control.Execute();
  // Presents what Execute left pending, so that LastPresented below tells of the frame alone.
  window.Update();
  control.SetStyle(5);
  control.SetProgress(25);  // reveal (0, 0, 100, 300) of the picture
  // The picture is drawn at twice its size from row 100 on: (0, 0, 100, 300) becomes (0, 0, 200,
  // 600) and then moves down by 100.
  EXPECT_EQ(window.LastPresented(), (Rect{0, 100, 200, 700}));
}

TEST_F(ControlPaintTest, CentredPictureLargerThanTheClientArea) {
  HeadlessWindow big(loop, 1100, 800);
  ProbeScreen screen(loop, &big);
  screen.SetAutoSize(false);
  screen.SetBounds(10, 20, 1024, 768);
  screen.SetCenter(true);
  screen.SetManual(true);
  const Picture p = SolidPicture(1200, 900, kRed);
  screen.SetPicture(&p);
  screen.Execute();
  // A picture larger than the client area gets a negative origin: (1024 - 1200) / 2 = -88 and (768
  // - 900) / 2 = -66.
  EXPECT_EQ(screen.PictureRect(), (Rect{-88, -66, 1112, 834}));
  big.Update();
  // Picture (0, 0, 100, 100) lies at (-88, -66, 12, 34) of the client area, i.e. the window's
  // (-78, -46, 22, 54); only what lies on the control is repainted.
  screen.InvalidateFrameRect({0, 0, 100, 100});
  EXPECT_EQ(big.InvalidArea(), (Rect{10, 20, 22, 54}));
}

TEST_F(ControlPaintTest, InvalidationIsClampedToThePicture) {
  control.SetCenter(true);
  control.SetManual(true);
  Load(40, 30, kRed);  // at (20, 15, 60, 45) of the control
  control.Execute();
  window.Update();
  // First cut to the 40 x 30 picture, giving (0, 0, 40, 5), and then moved by (20, 15).
  control.InvalidateFrameRect({-10, -10, 100, 5});
  EXPECT_EQ(window.InvalidArea(), (Rect{20, 15, 60, 20}));
}

TEST_F(ControlPaintTest, ResizeKeepsACentredPictureCentred) {
  control.SetCenter(true);
  control.SetManual(true);
  Load(40, 30, kRed);
  control.Execute();
  EXPECT_EQ(control.PictureRect(), (Rect{20, 15, 60, 45}));
  // The place is worked out anew at once, even during a run and before any paint: (100 - 40) / 2 =
  // 30 and (100 - 30) / 2 = 35.
  control.SetBounds(0, 0, 100, 100);
  EXPECT_EQ(control.PictureRect(), (Rect{30, 35, 70, 65}));
}

TEST_F(ControlPaintTest, BackgroundModes) {
  // A 4 x 4 background, red in its top-left pixel, green elsewhere, on a 10 x 10 control.
  Bitmap pattern(4, 4, kGreen);
  FillRect(pattern, {0, 0, 1, 1}, kRed);
  Picture bg;
  bg.Assign(std::move(pattern));
  control.SetBounds(0, 0, 10, 10);
  control.SetBgPicture(&bg);
  // Tiles repeat every 4 pixels, so (4, 4) and (8, 8) are red corners and (9, 9) is the green
  // pixel (1, 1) of a tile. Stretched, each pattern pixel is 2.5 wide, so (1, 1) still lies in the
  // red one. Centred, the pattern covers 3 to 6, and the control's blue shows at 2 and 7.
  struct Case {
    TBackgroundMode Mode;
    Point P;
    TColor Expected;
  } cases[] = {
      {TBackgroundMode::bmTiled, {4, 4}, kRed},       {TBackgroundMode::bmTiled, {8, 8}, kRed},
      {TBackgroundMode::bmTiled, {9, 9}, kGreen},     {TBackgroundMode::bmStretched, {1, 1}, kRed},
      {TBackgroundMode::bmStretched, {9, 9}, kGreen}, {TBackgroundMode::bmCentered, {3, 3}, kRed},
      {TBackgroundMode::bmCentered, {2, 2}, kBlue},   {TBackgroundMode::bmCentered, {6, 6}, kGreen},
      {TBackgroundMode::bmCentered, {7, 7}, kBlue},   {TBackgroundMode::bmNone, {0, 0}, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.Mode) << " at " << c.P.X << "," << c.P.Y);
    control.SetBgMode(c.Mode);
    // The surface keeps the pixels of the case before, so the whole control has to be painted
    // again.
    control.Invalidate();
    loop.ProcessMessages();
    EXPECT_EQ(PixelAt(window.Surface(), c.P.X, c.P.Y), c.Expected);
  }
}

TEST(TileGraphicTest, TilesFromTheCornerOneRowAndColumnPastTheRectangle) {
  Bitmap pattern(4, 4, kGreen);
  FillRect(pattern, {0, 0, 1, 1}, kRed);
  Picture tile;
  tile.Assign(std::move(pattern));
  Bitmap canvas(20, 20, kBlack);
  // Tiles start at 1, 5 and 9 on each axis. The last one is not cut at the rectangle's edge of 10
  // but runs on to 12, which leaves 13 as the first untouched pixel.
  TCustomTarnixscreen::TileGraphic(canvas, {1, 1, 10, 10}, tile);  // 3 rows and 3 columns
  EXPECT_EQ(PixelAt(canvas, 0, 0), kBlack);
  EXPECT_EQ(PixelAt(canvas, 1, 1), kRed);
  EXPECT_EQ(PixelAt(canvas, 9, 9), kRed);
  EXPECT_EQ(PixelAt(canvas, 12, 12), kGreen);
  EXPECT_EQ(PixelAt(canvas, 13, 13), kBlack);

  Bitmap untouched(5, 5, kBlack);
  // An empty picture has no size to step by; the canvas must stay as it was.
  TCustomTarnixscreen::TileGraphic(untouched, {0, 0, 5, 5}, Picture());
  EXPECT_EQ(PixelAt(untouched, 2, 2), kBlack);
}

TEST_F(ControlPaintTest, TransparentColourLetsTheWindowShowThrough) {
  const TColor yellow = RGB(255, 255, 0);
  window.SetOnPaint([&](Bitmap& surface, const Rect&) { FillRect(surface, surface.Bounds(), yellow); });
  control.Transparent = true;
  // This is also the control's own colour, so the area around the picture at (20, 15, 60, 45) is
  // what lets the yellow through.
  control.TransparentColor = kBlue;
  control.SetCenter(true);
  control.SetStyle(0);
  control.SetThreaded(false);
  Load(40, 30, kRed);
  control.Execute();
  // The whole window is painted again, so that the yellow lies beneath the control before it
  // draws.
  window.InvalidateAll();
  loop.ProcessMessages();
  EXPECT_EQ(PixelAt(window.Surface(), 5, 5), yellow);
  EXPECT_EQ(PixelAt(window.Surface(), 40, 30), kRed);
}

// Counts its paints and sends itself a paint message from within each one. Were that message not
// ignored, Paint and PaintMessage would call each other without end.
class ReentrantScreen : public TCustomTarnixscreen {
 public:
  using TCustomTarnixscreen::TCustomTarnixscreen;
  using TCustomTarnixscreen::PaintMessage;
  int Paints = 0;

 protected:
  void Paint(Bitmap& canvas) override {
    ++Paints;
    PaintMessage(canvas);  // a paint message arriving during the paint is ignored
    TCustomTarnixscreen::Paint(canvas);
  }
};

TEST_F(ControlPaintTest, PaintDuringPaintAndPaintOffTheUIThreadAreIgnored) {
  ReentrantScreen screen(loop, &window);
  loop.ProcessMessages();
  EXPECT_EQ(screen.Paints, 1);
  EXPECT_FALSE(screen.Painting());

  std::thread other([&] { screen.PaintMessage(window.Surface()); });
  // Joining first makes it safe to read the plain int Paints, which the other thread could have
  // changed.
  other.join();
  EXPECT_EQ(screen.Paints, 1);
}

TEST_F(ControlPaintTest, AutoSizeFollowsThePictureBeforeOnChange) {
  Rect seen{};
  // The bounds are recorded inside the handler, which proves that the control already had its new
  // size when OnChange fired.
  control.OnChange = [&](TCustomTarnixscreen& c) { seen = c.BoundsRect(); };
  control.SetAutoSize(true);
  Load(50, 40, kRed);
  EXPECT_EQ(seen, (Rect{0, 0, 50, 40}));

  // Aligned to the client area, the control keeps the window's 80 x 60 and no longer takes the
  // picture's 30 x 20.
  control.SetAlign(TAlign::alClient);
  Load(30, 20, kRed);
  EXPECT_EQ(seen, (Rect{0, 0, 80, 60}));
}

}  // namespace
}  // namespace tarnix::testing

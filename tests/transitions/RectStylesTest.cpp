#include "transitions/RectStyles.h"

#include <gtest/gtest.h>

#include "toolkit/gfx/Canvas.h"

#include <string>
#include <vector>

namespace tarnix {
namespace {

constexpr int kStep = 4;

RectStyleStep StepOf(uint8_t style, int32_t w, int32_t h, int32_t progress) {
  RectStyleStep step;
  EXPECT_TRUE(ComputeRectStyle(style, ComputeFrameVariables(w, h, progress, kStep), step)) << int(style);
  return step;
}

std::string Show(const Rect& r) {
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "(" + std::string.
  std::string s = "(";
  s += std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) + ", ";
  s += std::to_string(r.Bottom) + ")";
  return s;
}

struct Expected {
  Rect Dest, Source;
  bool FlipLeftRight = false, FlipTopBottom = false;
};

void ExpectPairs(uint8_t style, int32_t w, int32_t h, int32_t progress, const std::vector<Expected>& pairs) {
  SCOPED_TRACE("style " + std::to_string(style) + " at p " + std::to_string(progress));
  const RectStyleStep step = StepOf(style, w, h, progress);
  ASSERT_EQ(step.Count, int(pairs.size()));
  for (size_t i = 0; i < pairs.size(); ++i) {
    const RectPair& got = step.Pairs[i];
    EXPECT_EQ(Show(got.Dest), Show(pairs[i].Dest)) << "pair " << i;
    EXPECT_EQ(Show(got.Source), Show(pairs[i].Source)) << "pair " << i;
    EXPECT_EQ(got.FlipLeftRight, pairs[i].FlipLeftRight) << "pair " << i;
    EXPECT_EQ(got.FlipTopBottom, pairs[i].FlipTopBottom) << "pair " << i;
  }
}

TEST(RectStyles, LandscapeHalfWay) {
  // 800 x 600 at 50: sw 400, sh 300.
  const Rect whole{0, 0, 800, 600};
  ExpectPairs(5, 800, 600, 50, {{{0, 0, 400, 600}, {0, 0, 400, 600}}});   // unscaled reveal
  ExpectPairs(1, 800, 600, 50, {{{400, 0, 800, 600}, whole}});             // squeezed
  ExpectPairs(3, 800, 600, 50, {{{400, 0, 1200, 600}, whole}});            // slid, unscaled
  ExpectPairs(9, 800, 600, 50, {{{-400, 0, 1200, 600}, {200, 0, 600, 600}}});
  ExpectPairs(51, 800, 600, 50, {{{-400, -300, 1200, 900}, {200, 150, 600, 450}}});
  ExpectPairs(26, 800, 600, 50, {{{0, -300, 800, 900}, {0, 150, 800, 450}}});
}

TEST(RectStyles, PortraitScalesFromTheHeight) {
  // 600 x 800 at 25: sh 200, sw MulDiv(200, 600, 800) = 150.
  ExpectPairs(43, 600, 800, 25, {{{0, 0, 150, 200}, {0, 0, 150, 200}}});
  ExpectPairs(45, 600, 800, 25, {{{450, 600, 600, 800}, {450, 600, 600, 800}}});
  ExpectPairs(39, 600, 800, 25, {{{450, 600, 1050, 1400}, {0, 0, 600, 800}}});
}

TEST(RectStyles, UnrollRollWidthFollowsTheThreePhases) {
  // 800 wide at 10: sw 80 < 160, so the roll is hw = 40.
  ExpectPairs(14, 800, 600, 10,
              {{{80, 0, 120, 600}, {120, 0, 160, 600}, true}, {{0, 0, 80, 600}, {0, 0, 80, 600}}});
  // At 50: sw 400, neither limit applies: W div 10 = 80.
  ExpectPairs(14, 800, 600, 50,
              {{{400, 0, 480, 600}, {480, 0, 560, 600}, true}, {{0, 0, 400, 600}, {0, 0, 400, 600}}});
  // At 90: sw 720 + 160 > 800, so the roll is mx = 40.
  ExpectPairs(15, 800, 600, 90,
              {{{40, 0, 80, 600}, {0, 0, 40, 600}, true}, {{80, 0, 800, 600}, {80, 0, 800, 600}}});
  // Vertically the same rule runs on H: sh 300, H div 5 = 120, so the roll is H div 10 = 60.
  ExpectPairs(31, 800, 600, 50,
              {{{0, 300, 800, 360}, {0, 360, 800, 420}, false, true}, {{0, 0, 800, 300}, {0, 0, 800, 300}}});
  ExpectPairs(32, 800, 600, 50,
              {{{0, 240, 800, 300}, {0, 180, 800, 240}, false, true}, {{0, 300, 800, 600}, {0, 300, 800, 600}}});
}

TEST(RectStyles, MultiPartExamples) {
  // Build up from right at 25: reveal the left quarter, stretch a 40-pixel column over the rest.
  ExpectPairs(16, 800, 600, 25, {{{0, 0, 200, 600}, {0, 0, 200, 600}}, {{200, 0, 800, 600}, {200, 0, 240, 600}}});
  ExpectPairs(34, 800, 600, 25, {{{0, 450, 800, 600}, {0, 450, 800, 600}}, {{0, 0, 800, 450}, {0, 420, 800, 450}}});
  // Quarters at progress 0: three single pixels in the corners, and the compose pair is one more.
  ExpectPairs(55, 800, 600, 0,
              {{{0, 0, 1, 1}, {0, 0, 1, 1}},
               {{0, 599, 1, 600}, {0, 599, 1, 600}},
               {{799, 599, 800, 600}, {799, 599, 800, 600}},
               {{799, 0, 800, 1}, {799, 0, 800, 1}}});
  // Quarters slide in at 50 (mx 200, my 150, hw 200, hh 75, qx 401, qy 301).
  ExpectPairs(57, 800, 600, 50,
              {{{-200, 0, 201, 301}, {0, 0, 401, 301}},
               {{399, -150, 800, 151}, {399, 0, 800, 301}},
               {{600, 299, 1000, 600}, {401, 299, 800, 600}},
               {{0, 450, 401, 750}, {0, 301, 401, 600}}});
}

TEST(RectStyles, OnlyStylesOneToFiftySevenAreRectangleStyles) {
  RectStyleStep step;
  const FrameVariables v = ComputeFrameVariables(800, 600, 50, kStep);
  for (int style : {0, 58, 101, 127, 128, 172, 255}) EXPECT_FALSE(ComputeRectStyle(uint8_t(style), v, step)) << style;
  for (int style = 1; style <= 57; ++style) {
    ASSERT_TRUE(ComputeRectStyle(uint8_t(style), v, step)) << style;
    EXPECT_GE(step.Count, 1);
    EXPECT_LE(step.Count, 4);
    const bool unroll = style == 14 || style == 15 || style == 31 || style == 32;
    for (int i = 0; i < step.Count; ++i) {
      const RectPair& p = step.Pairs[size_t(i)];
      EXPECT_EQ(p.FlipLeftRight || p.FlipTopBottom, unroll && i == 0) << style;
    }
  }
}

// Marks which pixels of a W x H picture the destinations of the given pairs reach.
class Coverage {
 public:
  Coverage(int32_t w, int32_t h) : w_(w), h_(h), covered_(size_t(w) * size_t(h), false) {}
  void Add(const Rect& dest) {
    const Rect r = IntersectRect(dest, {0, 0, w_, h_});
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) covered_[size_t(y) * size_t(w_) + size_t(x)] = true;
  }
  int32_t Missing() const {
    int32_t n = 0;
    for (bool c : covered_) n += !c;
    return n;
  }

 private:
  int32_t w_, h_;
  std::vector<bool> covered_;
};

Rect Normalised(const Rect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

struct Size {
  int32_t W, H;
};
const Size kSizes[] = {{1, 1}, {2, 1}, {1, 3}, {5, 4}, {7, 9}, {19, 21}, {801, 601}, {600, 800}, {160, 90}};

TEST(RectStyles, AtFullProgressTheStyleCoversThePicture) {
  for (const Size s : kSizes) {
    for (int style = 1; style <= 57; ++style) {
      const RectStyleStep step = StepOf(uint8_t(style), s.W, s.H, 100);
      Coverage c(s.W, s.H);
      for (int i = 0; i < step.Count; ++i) c.Add(Normalised(step.Pairs[size_t(i)].Dest));
      // Reveal in to centre leaves the middle pixel of an odd-by-odd picture to the final full draw.
      const int32_t leftToFinalDraw = style == 54 && s.W % 2 == 1 && s.H % 2 == 1 ? 1 : 0;
      EXPECT_EQ(c.Missing(), leftToFinalDraw) << "style " << style << " at " << s.W << "x" << s.H;
      // The compose pair of a single-pair style maps the picture onto itself at the end.
      if (step.Count == 1) {
        EXPECT_EQ(step.Pairs[0].Dest, (Rect{0, 0, s.W, s.H})) << style;
        EXPECT_EQ(step.Pairs[0].Source, (Rect{0, 0, s.W, s.H})) << style;
      }
    }
  }
}

TEST(RectStyles, AtZeroProgressThePartsShowAtMostASliver) {
  for (const Size s : kSizes) {
    const Rect bounds{0, 0, s.W, s.H};
    for (int style = 1; style <= 57; ++style) {
      const RectStyleStep step = StepOf(uint8_t(style), s.W, s.H, 0);
      // The parts are drawn at progress 0 too (compose is not).
      for (int i = 0; i + 1 < step.Count; ++i) {
        const RectPair& p = step.Pairs[size_t(i)];
        const Rect shown = IntersectRect(Normalised(p.Dest), bounds);
        if (IsRectEmpty(shown) || IsRectEmpty(IntersectRect(p.Source, bounds))) continue;
        EXPECT_TRUE(RectWidth(shown) <= 1 || RectHeight(shown) <= 1)
            << "style " << style << " part " << i << " " << Show(shown) << " at " << s.W << "x" << s.H;
      }
    }
  }
}

TEST(RectStyles, EveryProgressGivesOrderedRectanglesWithinReach) {
  // Runs under the sanitizer build as well: no overflow or out-of-range arithmetic for any size.
  const Size sizes[] = {{1, 1}, {1, 2000}, {2000, 1}, {1920, 1080}, {1080, 1920}, {3840, 2160}, {100000, 70000}};
  for (const Size s : sizes) {
    for (int style = 1; style <= 57; ++style) {
      for (int p = 0; p <= 100; ++p) {
        RectStyleStep step;
        ASSERT_TRUE(ComputeRectStyle(uint8_t(style), ComputeFrameVariables(s.W, s.H, p, kStep), step));
        for (int i = 0; i < step.Count; ++i) {
          const RectPair& pair = step.Pairs[size_t(i)];
          for (const Rect& r : {pair.Dest, pair.Source}) {
            // Rectangles never turn inside out and stay within two picture sizes of it.
            EXPECT_LE(r.Left, r.Right) << style << " p " << p;
            EXPECT_LE(r.Top, r.Bottom) << style << " p " << p;
            EXPECT_GE(r.Left, -s.W);
            EXPECT_GE(r.Top, -s.H);
            EXPECT_LE(r.Right, 2 * s.W);
            EXPECT_LE(r.Bottom, 2 * s.H);
          }
        }
      }
    }
  }
}

// A picture whose pixel (x, y) holds x in blue and y in green, so every copied pixel tells where
// it came from; the canvas starts out all 255.
class MirrorCopyTest : public ::testing::Test {
 protected:
  MirrorCopyTest() : picture_(20, 12), canvas_(20, 12, RGB(255, 255, 255)) {
    for (int32_t y = 0; y < picture_.Height(); ++y)
      for (int32_t x = 0; x < picture_.Width(); ++x) {
        picture_.Row(y)[x * 3] = uint8_t(x);
        picture_.Row(y)[x * 3 + 1] = uint8_t(y);
      }
  }
  int SourceX(int32_t x, int32_t y) const { return canvas_.Row(y)[x * 3]; }
  int SourceY(int32_t x, int32_t y) const { return canvas_.Row(y)[x * 3 + 1]; }
  bool Untouched(int32_t x, int32_t y) const { return SourceX(x, y) == 255 && SourceY(x, y) == 255; }

  Bitmap picture_, canvas_;
};

TEST_F(MirrorCopyTest, LeftRightFlipShowsTheStripBackwards) {
  MirrorCopy(canvas_, {5, 0, 10, 12}, picture_, {10, 0, 15, 12}, true, false);
  // The flipped destination reaches one pixel beyond each edge: columns 4 to 10.
  for (int32_t y = 0; y < 12; ++y) {
    EXPECT_TRUE(Untouched(3, y));
    EXPECT_TRUE(Untouched(11, y));
    EXPECT_EQ(SourceX(4, y), 14);
    EXPECT_EQ(SourceX(10, y), 10);
    for (int32_t x = 4; x <= 10; ++x) {
      EXPECT_EQ(SourceY(x, y), y);  // rows are not flipped
      if (x > 4) {
        EXPECT_LE(SourceX(x, y), SourceX(x - 1, y)) << x;
      }
    }
  }
}

TEST_F(MirrorCopyTest, TopBottomFlipShowsTheStripUpsideDown) {
  MirrorCopy(canvas_, {0, 2, 20, 5}, picture_, {0, 5, 20, 8}, false, true);
  for (int32_t x = 0; x < 20; ++x) {
    EXPECT_TRUE(Untouched(x, 0));
    EXPECT_TRUE(Untouched(x, 6));
    EXPECT_EQ(SourceY(x, 1), 7);
    EXPECT_EQ(SourceY(x, 5), 5);
    for (int32_t y = 2; y <= 5; ++y) EXPECT_LE(SourceY(x, y), SourceY(x, y - 1));
    EXPECT_EQ(SourceX(x, 3), x);
  }
}

TEST_F(MirrorCopyTest, SourceIsClippedToThePictureBeforeStretching) {
  // Only columns 15..19 of the asked 15..24 exist: they are stretched over the whole strip.
  MirrorCopy(canvas_, {0, 0, 10, 12}, picture_, {15, 0, 25, 12}, false, false);
  for (int32_t x = 0; x < 10; ++x) {
    EXPECT_EQ(SourceX(x, 0), 15 + x / 2) << x;
    EXPECT_EQ(SourceY(x, 11), 11);
  }
  EXPECT_TRUE(Untouched(10, 0));
}

TEST_F(MirrorCopyTest, SourceOutsideThePictureDrawsNothing) {
  MirrorCopy(canvas_, {0, 0, 10, 12}, picture_, {20, 0, 30, 12}, true, false);
  MirrorCopy(canvas_, {0, 0, 10, 12}, picture_, {0, -5, 20, 0}, false, true);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 20; ++x) ASSERT_TRUE(Untouched(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace tarnix

#include <gtest/gtest.h>

#include <string>

#include "tests/transitions/EffectFixture.h"

namespace tarnix::testing {
namespace {

// The source pixel of destination pixel i of a nearest-pixel stretch of n source pixels onto m.
int32_t Stretched(int32_t i, int32_t n, int32_t m) { return int32_t((2 * int64_t(i) + 1) * n / (2 * int64_t(m))); }

struct PushCase {
  int32_t style;
  // Where pixel (x, y) of the frame comes from, for W x H with scaled sizes X, Y.
  std::function<Origin(int32_t x, int32_t y, int32_t W, int32_t H, int32_t X, int32_t Y)> from;
};

const PushCase kCases[] = {
    {129, [](int32_t x, int32_t y, int32_t W, int32_t, int32_t X, int32_t) {
       return x < X ? Origin{true, W - X + x, y} : Origin{false, x - X, y}; }},
    {130, [](int32_t x, int32_t y, int32_t W, int32_t, int32_t X, int32_t) {
       return x >= W - X ? Origin{true, x - (W - X), y} : Origin{false, x + X, y}; }},
    {131, [](int32_t x, int32_t y, int32_t W, int32_t, int32_t X, int32_t) {
       return x < X ? Origin{true, W - X + x, y} : Origin{false, Stretched(x - X, W, W - X), y}; }},
    {132, [](int32_t x, int32_t y, int32_t W, int32_t, int32_t X, int32_t) {
       return x >= W - X ? Origin{true, x - (W - X), y} : Origin{false, Stretched(x, W, W - X), y}; }},
    {133, [](int32_t x, int32_t y, int32_t, int32_t H, int32_t, int32_t Y) {
       return y < Y ? Origin{true, x, H - Y + y} : Origin{false, x, y - Y}; }},
    {134, [](int32_t x, int32_t y, int32_t, int32_t H, int32_t, int32_t Y) {
       return y >= H - Y ? Origin{true, x, y - (H - Y)} : Origin{false, x, y + Y}; }},
    {135, [](int32_t x, int32_t y, int32_t, int32_t H, int32_t, int32_t Y) {
       return y < Y ? Origin{true, x, H - Y + y} : Origin{false, x, Stretched(y - Y, H, H - Y)}; }},
    {136, [](int32_t x, int32_t y, int32_t, int32_t H, int32_t, int32_t Y) {
       return y >= H - Y ? Origin{true, x, y - (H - Y)} : Origin{false, x, Stretched(y, H, H - Y)}; }},
};

void ExpectPush(const EffectPictures& pics, const PushCase& c, int32_t p) {
  const int32_t W = pics.New.Width(), H = pics.New.Height();
  const FrameVariables v = ComputeFrameVariables(W, H, p, 1);
  const Bitmap frame = pics.Frame(c.style, p);
  int failures = 0;
  for (int32_t y = 0; y < H && failures < 3; ++y)
    for (int32_t x = 0; x < W && failures < 3; ++x) {
      const Origin want = c.from(x, y, W, H, v.sw, v.sh), got = OriginAt(frame, x, y);
      if (got != want) {
        ADD_FAILURE() << "style " << c.style << " p " << p << " at (" << x << ", " << y << "): got " << got.New << " ("
                      << got.X << ", " << got.Y << "), want " << want.New << " (" << want.X << ", " << want.Y << ")";
        ++failures;
      }
    }
}

// Every push at several progress values: the new picture's leading strip, and the old image
// shifted or squeezed as read before anything was written (no smear where the copy overlaps).
TEST(PushStyles, EveryPixelComesFromWhereThePushPutsIt) {
  const EffectPictures landscape(320, 240), portrait(90, 160);
  for (const PushCase& c : kCases)
    for (int32_t p : {1, 37, 50, 99}) {
      ExpectPush(landscape, c, p);
      ExpectPush(portrait, c, p);
    }
}

TEST(PushStyles, PushRightAtHalfShowsTheNewRightHalfOnTheLeft) {
  const EffectPictures pics(1024, 768);
  const Bitmap frame = pics.Frame(129, 50);
  EXPECT_EQ(OriginAt(frame, 0, 100), (Origin{true, 512, 100}));
  EXPECT_EQ(OriginAt(frame, 511, 100), (Origin{true, 1023, 100}));
  EXPECT_EQ(OriginAt(frame, 512, 100), (Origin{false, 0, 100}));
  EXPECT_EQ(OriginAt(frame, 1023, 100), (Origin{false, 511, 100}));
  const Bitmap squeezed = pics.Frame(132, 50);  // the whole old picture in 512 x 768 at the left
  EXPECT_EQ(OriginAt(squeezed, 0, 0), (Origin{false, 1, 0}));
  EXPECT_EQ(OriginAt(squeezed, 511, 0), (Origin{false, 1023, 0}));
  EXPECT_EQ(OriginAt(squeezed, 512, 0), (Origin{true, 0, 0}));
}

TEST(PushStyles, NoScaledWidthLeavesTheScreenAlone) {
  // 40 x 400 at p = 1: Y = 4, X = MulDiv(4, 40, 400) = 0.
  const EffectPictures pics(40, 400);
  for (int32_t style : {129, 130, 131, 132})
    ExpectReveal(pics.Frame(style, 1), [](int32_t, int32_t) { return false; }, "style " + std::to_string(style));
}

}  // namespace
}  // namespace tarnix::testing

#include <cmath>
#include <random>
#include <vector>

#include "bench/FrameSizes.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Region.h"

using namespace tarnix;

namespace {

// A thousand rectangles, one in each cell of a 40 x 25 grid over the frame, of random width and
// of the cell's height: the shape of a squares or shred frame, about a thousand boxes once banded.
// Ragged, each rectangle also gets a random height, and the bands multiply (some 18,000 boxes).
std::vector<Rect> ThousandRects(int w, int h, bool ragged = false) {
  std::mt19937 rng(42);
  std::vector<Rect> rects;
  const int cw = w / 40, ch = h / 25;
  for (int j = 0; j < 25; ++j)
    for (int i = 0; i < 40; ++i) {
      std::uniform_int_distribution<int> dx(0, cw / 2), dy(0, ch / 2);
      const int l = i * cw + dx(rng), t = j * ch + (ragged ? dy(rng) : 0);
      rects.push_back({l, t, l + cw / 2 + dx(rng), ragged ? t + ch / 2 + dy(rng) : t + ch});
    }
  return rects;
}

void RegionCopy(benchmark::State& state, int w, int h, bool ragged) {
  const Bitmap src(w, h, RGB(1, 2, 3));
  Bitmap dst(w, h, 0);
  const std::vector<Rect> rects = ThousandRects(w, h, ragged);
  const Region region = Region::FromRects(rects);
  ClipScope clip(dst, region);
  for (auto _ : state) {
    Draw(dst, 0, 0, src);
    benchmark::ClobberMemory();
  }
  state.counters["boxes"] = double(region.Rects().size());
}

void RegionBuild(benchmark::State& state, int w, int h, bool ragged) {
  const std::vector<Rect> rects = ThousandRects(w, h, ragged);
  for (auto _ : state) {
    Region r = Region::FromRects(rects);
    benchmark::DoNotOptimize(r);
  }
}

// The whole frame drawn from a picture a tenth smaller, nearest pixel.
void StretchCopy(benchmark::State& state, int w, int h) {
  const Bitmap src(w - w / 10, h - h / 10, RGB(1, 2, 3));
  Bitmap dst(w, h, 0);
  for (auto _ : state) {
    StretchDraw(dst, dst.Bounds(), src);
    benchmark::ClobberMemory();
  }
}

// The same copy mirrored left to right.
void MirrorCopy(benchmark::State& state, int w, int h) {
  const Bitmap src(w, h, RGB(1, 2, 3));
  Bitmap dst(w, h, 0);
  for (auto _ : state) {
    StretchBlt(dst, w, 0, -w, h, src, 0, 0, w, h);
    benchmark::ClobberMemory();
  }
}

// A frame drawn over another with one colour transparent: a picture with a quarter of its pixels,
// in blocks and scattered, of the transparent colour.
void TransparentCopy(benchmark::State& state, int w, int h) {
  Bitmap src(w, h, RGB(1, 2, 3));
  std::mt19937 rng(7);
  for (int k = 0; k < 200; ++k) {
    const int x = int(rng() % unsigned(w)), y = int(rng() % unsigned(h));
    FillRect(src, {x, y, x + w / 20, y + h / 20}, RGB(255, 0, 255));
  }
  for (int y = 0; y < h; y += 3)
    for (int x = y % 7; x < w; x += 7) FillRect(src, {x, y, x + 1, y + 1}, RGB(255, 0, 255));
  Bitmap dst(w, h, 0);
  for (auto _ : state) {
    DrawTransparent(dst, 0, 0, src, RGB(255, 0, 255));
    benchmark::ClobberMemory();
  }
}

// The whole frame filled with one colour.
void Fill(benchmark::State& state, int w, int h) {
  Bitmap dst(w, h, 0);
  for (auto _ : state) {
    FillRect(dst, dst.Bounds(), RGB(10, 20, 30));
    benchmark::ClobberMemory();
  }
}

// A twelve-pointed star (24 corners) over the frame, winding fill.
void Polygon24(benchmark::State& state, int w, int h) {
  std::vector<Point> star;
  for (int k = 0; k < 24; ++k) {
    const double a = k * M_PI / 12, r = (k % 2 ? 0.25 : 0.5) * h;
    star.push_back({int32_t(std::lround(w / 2 + r * std::cos(a))), int32_t(std::lround(h / 2 + r * std::sin(a)))});
  }
  for (auto _ : state) {
    Region r = Region::Polygon(star, PolyFillMode::Winding);
    benchmark::DoNotOptimize(r);
  }
}

const bool registered =
    RegisterAtFrameSizes("region-copy-1000", [](auto& s, int w, int h) { RegionCopy(s, w, h, false); }) &&
    RegisterAtFrameSizes("region-build-1000", [](auto& s, int w, int h) { RegionBuild(s, w, h, false); }) &&
    RegisterAtFrameSizes("region-copy-ragged-1000", [](auto& s, int w, int h) { RegionCopy(s, w, h, true); }) &&
    RegisterAtFrameSizes("region-build-ragged-1000", [](auto& s, int w, int h) { RegionBuild(s, w, h, true); }) &&
                        RegisterAtFrameSizes("stretch-copy", StretchCopy) &&
                        RegisterAtFrameSizes("mirror-copy", MirrorCopy) &&
                        RegisterAtFrameSizes("polygon-24", Polygon24) &&
                        RegisterAtFrameSizes("transparent-copy", TransparentCopy) &&
                        RegisterAtFrameSizes("fill-rect", Fill);

}  // namespace

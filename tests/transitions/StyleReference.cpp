/*
 * Computes the frame a transition style should show, as a slow but direct model to compare drawn
 * frames with. ReferenceFrame turns the progress into pixel extents, StyleMask hands them to the
 * painter of the style's shape, and the resulting mask decides for each pixel whether the picture
 * replaces the snapshot. Fade and the four pivots bypass the mask. The shred, speckle and
 * random-square painters consume the shared generator as they go, so reordering their loops or
 * draws changes the frame.
 */
#include "tests/transitions/StyleReference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "toolkit/base/MulDiv.h"
#include "toolkit/base/Random.h"
#include "toolkit/gfx/Region.h"

namespace tarnix::testing {
namespace {

// One byte per pixel, row by row. At and Set do not check their coordinates; the Add overloads
// keep within the mask, so shapes may reach far outside the picture.
class Mask {
 public:
  Mask(int32_t w, int32_t h) : w_(w), h_(h), bits_(size_t(w) * size_t(h), 0) {}
  bool At(int32_t x, int32_t y) const { return bits_[size_t(y) * size_t(w_) + size_t(x)] != 0; }
  void Set(int32_t x, int32_t y, bool v) { bits_[size_t(y) * size_t(w_) + size_t(x)] = v; }
  // Right and bottom are exclusive. The rectangle is clipped here, and one whose edges are
  // reversed adds nothing.
  void Add(int32_t l, int32_t t, int32_t r, int32_t b) {
    for (int32_t y = std::max(t, 0); y < std::min(b, h_); ++y)
      for (int32_t x = std::max(l, 0); x < std::min(r, w_); ++x) Set(x, y, true);
  }
  void Add(const Region& region) {
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x)
        if (region.Contains(x, y)) Set(x, y, true);
  }
  void Triangle(Point a, Point b, Point c) {
    const Point pts[] = {a, b, c, a};
    Add(Region::Polygon(pts, PolyFillMode::Winding));
  }
  void RoundRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t ew, int32_t eh) {
    Add(Region::RoundRect({l, t, r, b}, ew, eh));
  }
  // Each pixel becomes op(this, other).
  template <class Op>
  void Merge(const Mask& other, Op op) {
    // Both masks must have the same size, since the other one is indexed by this one's length.
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] = op(bits_[i] != 0, other.bits_[i] != 0);
  }

 private:
  int32_t w_, h_;
  std::vector<uint8_t> bits_;
};

// sw and sh are the extents reached at progress p, rw and rh what is left of W and H, and Band the
// distance from completion at which Bars snaps a strip to full length.
struct Vars {
  int32_t W, H, p, sw, sh, rw, rh, Band;
};

// Bars along x when horizontal (rows i), along y otherwise (columns j); `len` is the extent along
// the bars, `n` the one across.
void Bars(Mask& m, const Vars& v, int32_t hsize, int32_t vsize, int hkind, int vkind, int32_t clamp) {
  // Each direction adds to the same mask, so a style with both shows the union of its rows and
  // columns. Kind 0 leaves a direction out.
  auto pass = [&](bool rows, int32_t len, int32_t n, int32_t size, int kind) {
    if (kind == 0) return;
    // rect (a0, i0, a1, i1) along/across, turned into picture coordinates
    auto add = [&](int32_t a0, int32_t i0, int32_t a1, int32_t i1) {
      if (rows)
        m.Add(a0, i0, a1, i1);
      else
        m.Add(i0, a0, i1, a1);
    };
    // First phase: every other 5-pixel strip grows, kinds 1 and 5 from the far end, 2 and 4 from
    // the near end. Kind 3 grows both sets at once from opposite ends, so it needs only one length
    // where the others need two.
    if (size <= len) {
      // A strip with less than clamp left to go is completed at once. With clamp 0 this does
      // nothing, as size is at most len here.
      if (len < clamp + size) size = len;
      for (int32_t i = 0; i < n + 5; i += 10) {
        if (kind == 1 || kind == 5) add(len - size, i, len, i + 5);
        if (kind == 2 || kind == 4) add(0, i, size, i + 5);
        if (kind == 3) {
          add(len - size, i, len, i + 5);
          add(0, i + 5, size, i + 10);
        }
      }
    } else {
      // Second phase: the first set is full and the strips between grow by size - len. Kinds 1 and
      // 2 keep their side, 4 and 5 change it. With len 100 and size 130, kind 1 covers 70 to 100.
      // The bound n + 5 lets a last partial strip fill: for n = 12, i = 15 still paints rows 10
      // and 11.
      for (int32_t i = 5; i < n + 5; i += 10) {
        add(0, i - 5, len, i);
        if (kind == 1 || kind == 4) add(2 * len - size, i, len, i + 5);
        if (kind == 2 || kind == 5) add(0, i, size - len, i + 5);
      }
    }
  };
  pass(true, v.W, v.H, hsize, hkind);
  pass(false, v.H, v.W, vsize, vkind);
}

void Shred(Mask& m, const Vars& v, int32_t hsize, int32_t vsize, int hkind, int vkind) {
  auto pass = [&](bool rows, int32_t len, int32_t n, int32_t size, int kind) {
    if (kind == 0) return;
    // The ragged edge exists only while the shape is incomplete. At full size c is 0, so the edge
    // is straight and no random numbers are drawn.
    const int32_t c = size < len ? len / 7 : 0;
    auto jitter = [&] {
      // Two named draws fix which comes first; in a single subtraction the compiler could evaluate
      // them in either order and flip the sign.
      const int32_t a = c == 0 ? 0 : Random(c);
      const int32_t b = c == 0 ? 0 : Random(c);
      return a - b;
    };
    for (int32_t i = 0; i < n; i += 5) {
      // The remainder of n widens each strip, so neighbours overlap: with n = 12 they cover 0 to
      // 7, 5 to 12 and 10 to 17, clipped. Overlapped lines show the union of both strips.
      const int32_t i1 = i + 5 + n % 5;
      auto add = [&](int32_t a0, int32_t a1) {
        if (rows)
          m.Add(a0, i, a1, i1);
        else
          m.Add(i, a0, i1, a1);
      };
      if (kind == 1) add(len - size + jitter(), len);
      if (kind == 2) add(0, size + jitter());
      if (kind == 3) {
        // Grows from the middle to both sides, each with its own jitter, the left drawn first.
        // Without jitter, len 100 and size 40 give 30 to 70.
        const int32_t left = (len - size + jitter()) / 2;
        add(left, len / 2);
        const int32_t right = (len + size + jitter()) / 2;
        add(len / 2, right);
      }
      if (kind == 4) {
        const int32_t from = len - (size + jitter()) / 2;
        add(from, len);
        const int32_t to = (size + jitter()) / 2;
        add(0, to);
      }
    }
  };
  pass(true, v.W, v.H, hsize, hkind);
  pass(false, v.H, v.W, vsize, vkind);
}

void Speckle(Mask& m, const Vars& v, int32_t hsize, int32_t vsize, int hkind, int vkind) {
  auto pass = [&](bool rows, int32_t len, int32_t n, int32_t size, int kind) {
    if (kind == 0) return;
    const int32_t zone = size < len ? len / 10 : 0;
    int32_t cell = zone / 20;
    // The loop below advances by cell / 2, so a cell under 2 would never move on.
    if (cell < 2) cell = 2;
    // For len 1000 before completion, zone is 100, cell 5, count 20 and near 15: twenty cells lie
    // ahead of the solid edge, the nearest fifteen with better odds.
    const int32_t count = zone / cell, near = ((3 * zone) / cell) / 4;
    for (int32_t y = 0; y < n; y += cell / 2) {
      auto add = [&](int32_t a0, int32_t a1) {
        if (rows)
          m.Add(a0, y, a1, y + cell);
        else
          m.Add(y, a0, y + cell, a1);
      };
      if (kind == 1) add(len - size, len);
      if (kind == 2) add(0, size);
      for (int32_t k = count; k >= 1; --k) {
        const int32_t draw = Random(k);
        // Cell k is painted on a draw of 0, and up to near on a draw of 1 as well. The draw is
        // made for each k, painted or not, which keeps the generator in step.
        if ((k <= near ? 1 : 0) >= draw) {
          if (kind == 1) add(len - size - cell * k, len - size - cell * k + cell);
          if (kind == 2) add(size + cell * (k - 1), size + cell * k);
        }
      }
    }
  };
  pass(true, v.W, v.H, hsize, hkind);
  pass(false, v.H, v.W, vsize, vkind);
}

// The region styles' masks, from the description of each style.
Mask StyleMask(int style, const Vars& v) {
  const int32_t W = v.W, H = v.H, sw = v.sw, sh = v.sh, rw = v.rw, rh = v.rh, Band = v.Band;
  Mask m(W, H);
  // A style without a case leaves the mask empty, so its frame stays the snapshot until p is 100.
  switch (style) {
    // The curve begins W before the moving edge. That edge therefore runs to 2 * W, where the
    // straight part has just reached the picture's far side.
    case 58: m.RoundRect(-2 * W, -5, 2 * sw, H + 5, 2 * W, 2 * W); break;
    case 59: m.RoundRect(W - 2 * sw, -5, 3 * W, H + 5, 2 * W, 2 * W); break;
    case 69: m.RoundRect(-5, -2 * H, W + 5, 2 * sh, 2 * H, 2 * H); break;
    case 70: m.RoundRect(-5, H - 2 * sh, W + 5, 3 * H, 2 * H, 2 * H); break;
    case 80: m.RoundRect(-2 * W, -2 * H, 2 * sw, 2 * sh, 2 * W, 2 * H); break;
    case 81: m.RoundRect(W - 2 * sw, -2 * H, 3 * W, 2 * sh, 2 * W, 2 * H); break;
    case 82: m.RoundRect(-2 * W, H - 2 * sh, 2 * sw, 3 * H, 2 * W, 2 * H); break;
    case 83: m.RoundRect(W - 2 * sw, H - 2 * sh, 3 * W, 3 * H, 2 * H, 2 * H); break;
    // The corner ellipses measure nine tenths of the rectangle's sides, which makes the shape
    // almost an ellipse.
    case 84: m.RoundRect(W / 2 - sw, H / 2 - sh, W / 2 + sw, H / 2 + sh, (9 * sw) / 5, (9 * sh) / 5); break;
    case 85: {
      m.Add(0, 0, W, H);
      Mask inner(W, H);
      inner.RoundRect(sw - W / 2, sh - H / 2, (3 * W) / 2 - sw, (3 * H) / 2 - sh, (9 * rw) / 5, (9 * rh) / 5);
      // The mask is full beforehand, so the exclusive or cuts the shrinking inner shape out and
      // leaves its surroundings.
      m.Merge(inner, [](bool a, bool b) { return a != b; });
      break;
    }
    // The string's characters are the kinds 1, 2, 4 and 5 as numbers; kind 3 has its own case. The
    // size is doubled because these kinds run through two phases, the first ending at half
    // progress.
    case 60: case 61: case 62: case 63: Bars(m, v, 2 * sw, 0, "\1\2\4\5"[style - 60], 0, Band); break;
    case 64: Bars(m, v, sw, 0, 3, 0, 0); break;
    case 71: case 72: case 73: case 74: Bars(m, v, 0, 2 * sh, 0, "\1\2\4\5"[style - 71], Band); break;
    case 75: Bars(m, v, 0, sh, 0, 3, 0); break;
    case 86: Bars(m, v, 2 * sw, 2 * sh, 1, 1, Band); break;
    case 87: Bars(m, v, 2 * sw, 2 * sh, 1, 2, Band); break;
    case 88: Bars(m, v, 2 * sw, 2 * sh, 2, 1, Band); break;
    case 89: Bars(m, v, 2 * sw, 2 * sh, 2, 2, Band); break;
    case 90: Bars(m, v, 2 * sw, 2 * sh, 4, 4, Band); break;
    case 91: Bars(m, v, 2 * sw, 2 * sh, 4, 5, Band); break;
    case 92: Bars(m, v, 2 * sw, 2 * sh, 5, 4, Band); break;
    case 93: Bars(m, v, 2 * sw, 2 * sh, 5, 5, Band); break;
    case 94: Bars(m, v, sw, sh, 1, 3, Band); break;
    case 95: Bars(m, v, sw, sh, 2, 3, Band); break;
    case 96: Bars(m, v, sw, sh, 3, 1, Band); break;
    case 97: Bars(m, v, sw, sh, 3, 2, Band); break;
    case 98: Bars(m, v, sw, sh, 3, 3, 0); break;
    case 99: {
      Bars(m, v, 2 * sw, 2 * sh, 1, 1, Band);
      Mask other(W, H);
      Bars(other, v, 2 * sw, 2 * sh, 2, 2, Band);
      m.Merge(other, [](bool a, bool b) { return a && b; });
      break;
    }
    case 65: case 66: case 67: case 68: Shred(m, v, sw, 0, style - 64, 0); break;
    case 76: case 77: case 78: case 79: Shred(m, v, 0, sh, 0, style - 75); break;
    case 100: Shred(m, v, sw, sh, 1, 1); break;
    case 101: Shred(m, v, sw, sh, 1, 2); break;
    case 102: Shred(m, v, sw, sh, 2, 1); break;
    case 103: Shred(m, v, sw, sh, 2, 2); break;
    case 104: Shred(m, v, sw, sh, 1, 3); break;
    case 105: Shred(m, v, sw, sh, 2, 3); break;
    case 106: Shred(m, v, sw, sh, 3, 1); break;
    case 107: Shred(m, v, sw, sh, 3, 2); break;
    case 108: Shred(m, v, sw, sh, 3, 3); break;
    case 109: Shred(m, v, sw, sh, 4, 4); break;
    // The legs grow to twice the picture's sides because only then does the slanted edge reach the
    // opposite corner.
    case 110: m.Triangle({0, 0}, {2 * sw, 0}, {0, 2 * sh}); break;
    case 111: m.Triangle({W, 0}, {W - 2 * sw, 0}, {W, 2 * sh}); break;
    case 112: m.Triangle({0, H}, {2 * sw, H}, {0, H - 2 * sh}); break;
    case 113: m.Triangle({W, H}, {W - 2 * sw, H}, {W, H - 2 * sh}); break;
    case 114:
      // The slanted edges turn about opposite corners, (0, 0) and (W, H), and meet on the diagonal
      // between them at full progress.
      m.Triangle({0, H}, {0, 0}, {sw, H});
      m.Triangle({W, H}, {W, 0}, {rw, 0});
      break;
    case 115:
      m.Triangle({W, 0}, {0, 0}, {W, sh});
      m.Triangle({W, H}, {0, H}, {0, rh});
      break;
    case 116: {
      const Point C{W / 2, H / 2};
      // Each triangle keeps the centre as a corner and sweeps along one side: up the left, right
      // along the top, left along the bottom, down the right.
      m.Triangle(C, {0, H}, {0, rh});
      m.Triangle({0, 0}, {sw, 0}, C);
      m.Triangle({rw, H}, C, {W, H});
      m.Triangle(C, {W, 0}, {W, sh});
      break;
    }
    case 117: {
      // Legs end at two cell widths, so each triangle finally covers its whole cell of the 10 by
      // 10 grid. With W = 1000 and p = 50 the leg is 100, exactly one cell.
      const int32_t e = MulDiv(sw / 5, H, W);
      for (int32_t i = 0; i <= 9; ++i)
        for (int32_t j = 0; j <= 9; ++j) {
          const int32_t x = (W * j) / 10, y = (H * i) / 10;
          m.Triangle({x, y}, {x + sw / 5, y}, {x, y + e});
        }
      break;
    }
    case 123: Speckle(m, v, sw, sh, 1, 0); break;
    case 124: Speckle(m, v, sw, sh, 2, 0); break;
    case 125: Speckle(m, v, sw, sh, 0, 1); break;
    case 126: Speckle(m, v, sw, sh, 0, 2); break;
    case 127: {
      // Squares grow with progress: 1024 x 768 at p = 30 gives 3 + 15 = 18. Each one painted spans
      // two cells both ways and overlaps its neighbours. The minimum of 1 keeps the loops
      // advancing.
      int32_t cell = v.p / 10 + std::min(W, H) / 50;
      if (cell < 1) cell = 1;
      for (int32_t x = 0; x < W; x += cell)
        for (int32_t y = 0; y < H; y += cell)
          if (Random(100) < v.p) m.Add(x - cell, y - cell, x + cell, y + cell);
      break;
    }
  }
  return m;
}

void CopyPixel(Bitmap& to, int32_t x, int32_t y, const Bitmap& from, int32_t fx, int32_t fy) {
  std::memcpy(to.Row(y) + 3 * x, from.Row(fy) + 3 * fx, 3);
}

}  // namespace

Bitmap ReferenceFrame(int style, const Bitmap& snapshot, const Bitmap& picture, int32_t p, int32_t step) {
  Vars v{};
  v.W = picture.Width();
  v.H = picture.Height();
  v.p = p;
  // The longer side is scaled by p and the shorter derived from that result, which keeps the
  // proportions: 1024 x 768 at 50 gives 512 and 384.
  if (v.W >= v.H) {
    v.sw = MulDiv(v.W, p, 100);
    v.sh = MulDiv(v.sw, v.H, v.W);
  } else {
    v.sh = MulDiv(v.H, p, 100);
    v.sw = MulDiv(v.sh, v.W, v.H);
  }
  v.rw = v.W - v.sw;
  v.rh = v.H - v.sh;
  v.Band = MulDiv(std::max(v.W, v.H), step, 90);

  // The loops run over the picture's size but write into this copy, so the snapshot must be at
  // least as large.
  Bitmap frame(snapshot);
  if (style == 118) {
    for (int32_t y = 0; y < v.H; ++y)
      for (int32_t i = 0; i < 3 * v.W; ++i) {
        uint8_t& f = frame.Row(y)[i];
        // Each product is divided on its own and loses its fraction: 255 over 255 at p = 50 gives
        // 127 + 127 = 254. Joining the two divisions would change the result.
        f = uint8_t((f * (100 - p)) / 100 + (p * picture.Row(y)[i]) / 100);
      }
  } else if (style >= 119 && style <= 122) {
    // The pivot lies one pixel outside a corner: 119 top left, 120 bottom left, 121 top right, 122
    // bottom right.
    const int32_t px = style <= 120 ? -1 : v.W, py = style == 119 || style == 121 ? -1 : v.H;
    // The angle falls from a quarter turn at p = 0 to none at 100. Each frame pixel is turned back
    // to its source in the picture, so the turned image has no holes.
    const double theta = (100 - p) * std::numbers::pi / 200, c = std::cos(theta), s = std::sin(theta);
    for (int32_t y = 0; y < v.H; ++y)
      for (int32_t x = 0; x < v.W; ++x) {
        const double dx = x - px, dy = y - py;
        const int32_t sx = px + int32_t(std::nearbyint(dx * c - dy * s));
        const int32_t sy = py + int32_t(std::nearbyint(dx * s + dy * c));
        if (sx >= 0 && sx < v.W && sy >= 0 && sy < v.H) CopyPixel(frame, x, y, picture, sx, sy);
      }
  } else {
    // The region is built at every frame (its random draws too); compose uses it between 0 and 100.
    const Mask m = StyleMask(style, v);
    if (p > 0 && p < 100)
      for (int32_t y = 0; y < v.H; ++y)
        for (int32_t x = 0; x < v.W; ++x)
          if (m.At(x, y)) CopyPixel(frame, x, y, picture, x, y);
  }
  // Applies to every style, so the last frame is the whole picture even where a shape or its
  // rounding would leave pixels uncovered.
  if (p == 100) frame = picture;
  return frame;
}

}  // namespace tarnix::testing

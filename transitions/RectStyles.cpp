#include "transitions/RectStyles.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "toolkit/gfx/Canvas.h"
#include "transitions/StyleNotation.h"

namespace tarnix {
namespace {

struct RectForm {
  Coordinate Left, Top, Right, Bottom;
};

enum class Flip : uint8_t { None, LeftRight, TopBottom };

// One pair as written in the style table. The source is a rectangle, "same" (the source is the
// destination: an unscaled reveal) or "whole" (the entire picture).
struct PairText {
  std::string_view Dest, Source;
  Flip Mirror = Flip::None;
};

struct StyleText {
  int Style;
  PairText Pairs[4];
  int Count;
};

struct PairForm {
  RectForm Dest, Source;
  Flip Mirror = Flip::None;
};

struct StyleForm {
  PairForm Pairs[4];
  int Count = 0;
};

// Reads "a, b, c, d": a rectangle in the table's notation.
constexpr RectForm ReadRect(std::string_view text) {
  const CoordinateList<4> list = FormReader(text).ReadList<4>();
  if (list.Count != 4) throw std::logic_error("a rectangle has four coordinates");
  return {list.Items[0], list.Items[1], list.Items[2], list.Items[3]};
}

constexpr RectForm kWholePicture = ReadRect("0, 0, W, H");

// The styles as they are described: Dest, then Source. The parts come first, the pair that
// the compose step draws last. (sw - W) div 2 equals -mx because division truncates toward zero.
constexpr StyleText kStyleTexts[] = {
    {1, {{"rw, 0, W, H", "whole"}}, 1},                      // expand from right
    {2, {{"0, 0, sw, H", "whole"}}, 1},                      // expand from left
    {3, {{"rw, 0, 2W - sw, H", "whole"}}, 1},                // slide in from right
    {4, {{"sw - W, 0, sw, H", "whole"}}, 1},                 // slide in from left
    {5, {{"0, 0, sw, H", "same"}}, 1},                       // reveal from left
    {6, {{"rw, 0, W, H", "same"}}, 1},                       // reveal from right
    {7, {{"0, 0, 2W - sw, H", "0, 0, sw, H"}}, 1},           // expand in from right
    {8, {{"sw - W, 0, W, H", "rw, 0, W, H"}}, 1},            // expand in from left
    {9, {{"sw - W, 0, 2W - sw, H", "mx, 0, cx, H"}}, 1},     // expand in to middle
    {10, {{"mx, 0, cx, H", "whole"}}, 1},                    // expand out from middle
    {11, {{"mx, 0, cx, H", "same"}}, 1},                     // reveal out from middle
    {12, {{"0, 0, hw + 1, H", "same"}, {"W - hw - 1, 0, W, H", "same"}}, 2},  // reveal in from sides
    {13, {{"0, 0, hw + 1, H", "0, 0, qx, H"}, {"W - hw - 1, 0, W, H", "W/2, 0, W, H"}}, 2},
    {14, {{"sw, 0, sw + rx, H", "sw + rx, 0, sw + 2rx, H", Flip::LeftRight}, {"0, 0, sw, H", "same"}}, 2},
    {15, {{"rw - rx, 0, rw, H", "rw - 2rx, 0, rw - rx, H", Flip::LeftRight}, {"rw, 0, W, H", "same"}}, 2},
    {16, {{"0, 0, sw, H", "same"}, {"sw, 0, W, H", "sw, 0, sw + W/20, H"}}, 2},  // build up from right
    {17, {{"rw, 0, W, H", "same"}, {"0, 0, rw, H", "rw - W/20, 0, rw, H"}}, 2},  // build up from left
    {18, {{"0, rh, W, H", "whole"}}, 1},                     // expand from bottom
    {19, {{"0, 0, W, sh", "whole"}}, 1},                     // expand from top
    {20, {{"0, rh, W, 2H - sh", "whole"}}, 1},               // slide in from bottom
    {21, {{"0, sh - H, W, sh", "whole"}}, 1},                // slide in from top
    {22, {{"0, 0, W, sh", "same"}}, 1},                      // reveal from top
    {23, {{"0, rh, W, H", "same"}}, 1},                      // reveal from bottom
    {24, {{"0, 0, W, 2H - sh", "0, 0, W, sh"}}, 1},          // expand in from bottom
    {25, {{"0, sh - H, W, H", "0, rh, W, H"}}, 1},           // expand in from top
    {26, {{"0, sh - H, W, 2H - sh", "0, my, W, cy"}}, 1},    // expand in to the horizontal centre line
    {27, {{"0, my, W, cy", "whole"}}, 1},                    // expand out from the horizontal centre line
    {28, {{"0, my, W, cy", "same"}}, 1},                     // reveal from the horizontal centre line
    {29, {{"0, 0, W, hh + 1", "same"}, {"0, H - hh - 1, W, H", "same"}}, 2},  // slide in from top and bottom
    {30, {{"0, 0, W, hh + 1", "0, 0, W, qy"}, {"0, H - hh - 1, W, H", "0, H/2, W, H"}}, 2},
    {31, {{"0, sh, W, sh + ry", "0, sh + ry, W, sh + 2ry", Flip::TopBottom}, {"0, 0, W, sh", "same"}}, 2},
    {32, {{"0, rh - ry, W, rh", "0, rh - 2ry, W, rh - ry", Flip::TopBottom}, {"0, rh, W, H", "same"}}, 2},
    {33, {{"0, 0, W, sh", "same"}, {"0, sh, W, H", "0, sh, W, sh + H/20"}}, 2},  // expand from bottom
    {34, {{"0, rh, W, H", "same"}, {"0, 0, W, rh", "0, rh - H/20, W, rh"}}, 2},  // expand in from top
    {35, {{"rw, rh, W, H", "whole"}}, 1},                    // expand from bottom right
    {36, {{"rw, 0, W, sh", "whole"}}, 1},                    // expand from top right
    {37, {{"0, 0, sw, sh", "whole"}}, 1},                    // expand from top left
    {38, {{"0, rh, sw, H", "whole"}}, 1},                    // expand from bottom left
    {39, {{"rw, rh, 2W - sw, 2H - sh", "whole"}}, 1},        // slide in from bottom right
    {40, {{"rw, sh - H, 2W - sw, sh", "whole"}}, 1},         // slide in from top right
    {41, {{"sw - W, sh - H, sw, sh", "whole"}}, 1},          // slide in from top left
    {42, {{"sw - W, rh, sw, 2H - sh", "whole"}}, 1},         // slide in from bottom left
    {43, {{"0, 0, sw, sh", "same"}}, 1},                     // reveal from top left
    {44, {{"0, rh, sw, H", "same"}}, 1},                     // reveal from bottom left
    {45, {{"rw, rh, W, H", "same"}}, 1},                     // reveal from bottom right
    {46, {{"rw, 0, W, sh", "same"}}, 1},                     // reveal from top right
    {47, {{"0, 0, 2W - sw, 2H - sh", "0, 0, sw, sh"}}, 1},   // appear and contract to top left
    {48, {{"0, sh - H, 2W - sw, H", "0, rh, sw, H"}}, 1},    // appear and contract to bottom left
    {49, {{"sw - W, sh - H, W, H", "rw, rh, W, H"}}, 1},     // appear and contract to bottom right
    {50, {{"sw - W, 0, W, 2H - sh", "rw, 0, W, sh"}}, 1},    // appear and contract to top right
    {51, {{"sw - W, sh - H, 2W - sw, 2H - sh", "mx, my, cx, cy"}}, 1},  // appear and contract to middle
    {52, {{"mx, my, cx, cy", "whole"}}, 1},                  // expand out from centre
    {53, {{"mx, my, cx, cy", "same"}}, 1},                   // reveal out from centre
    {54, {{"0, 0, W, hh", "same"}, {"0, H - hh, W, H", "same"}, {"0, 0, hw, H", "same"},  // reveal in to centre
          {"W - hw, 0, W, H", "same"}}, 4},
    {55, {{"0, 0, hw + 1, hh + 1", "same"}, {"0, H - hh - 1, hw + 1, H", "same"},  // quarters reveal in to middle
          {"W - hw - 1, H - hh - 1, W, H", "same"}, {"W - hw - 1, 0, W, hh + 1", "same"}}, 4},
    {56, {{"0, 0, hw + 1, hh + 1", "0, 0, qx, qy"}, {"0, H - hh, hw + 1, H", "0, qy, qx, H"},  // quarters expand
          {"W - hw, H - hh, W, H", "qx, qy, W, H"}, {"W - hw, 0, W, hh + 1", "qx, 0, W, qy"}}, 4},
    {57, {{"-mx, 0, hw + 1, qy", "0, 0, qx, qy"}, {"W/2 - 1, -my, W, hh + 1", "W/2 - 1, 0, W, qy"},  // quarters slide
          {"W - hw, H/2 - 1, W + mx, H", "qx, H/2 - 1, W, H"}, {"0, H - hh, qx, H + my", "0, qy, qx, H"}}, 4},
};

constexpr int kLastStyle = 57;

consteval std::array<StyleForm, kLastStyle + 1> CompileStyles() {
  std::array<StyleForm, kLastStyle + 1> forms{};
  int expected = 1;
  for (const auto& s : kStyleTexts) {
    if (s.Style != expected++) throw std::logic_error("styles must be listed 1..57 in order");
    StyleForm& f = forms[size_t(s.Style)];
    f.Count = s.Count;
    for (int i = 0; i < s.Count; ++i) {
      const PairText& t = s.Pairs[i];
      PairForm& p = f.Pairs[i];
      p.Dest = ReadRect(t.Dest);
      p.Source = t.Source == "same"    ? p.Dest
                 : t.Source == "whole" ? kWholePicture
                                       : ReadRect(t.Source);
      p.Mirror = t.Mirror;
    }
  }
  if (expected != kLastStyle + 1) throw std::logic_error("a style is missing");
  return forms;
}

constexpr std::array<StyleForm, kLastStyle + 1> kStyleForms = CompileStyles();

Rect Evaluate(const RectForm& r, const TermValues& values) {
  return {Evaluate(r.Left, values), Evaluate(r.Top, values), Evaluate(r.Right, values),
          Evaluate(r.Bottom, values)};
}

}  // namespace

bool ComputeRectStyle(uint8_t style, const FrameVariables& v, RectStyleStep& out) {
  if (style < 1 || style > kLastStyle) return false;
  const TermValues values = ComputeTermValues(v);

  const StyleForm& form = kStyleForms[style];
  out.Count = form.Count;
  for (int i = 0; i < form.Count; ++i) {
    const PairForm& f = form.Pairs[i];
    out.Pairs[size_t(i)] = {Evaluate(f.Dest, values), Evaluate(f.Source, values),
                            f.Mirror == Flip::LeftRight, f.Mirror == Flip::TopBottom};
  }
  return true;
}

namespace {
Rect Mirrored(Rect dest, bool flipLeftRight, bool flipTopBottom) {
  if (flipLeftRight) dest = {dest.Right + 1, dest.Top, dest.Left - 1, dest.Bottom};
  if (flipTopBottom) dest = {dest.Left, dest.Bottom + 1, dest.Right, dest.Top - 1};
  return dest;
}

// The rectangle with its edges in order: the pixels a signed stretch extent covers.
Rect Normalized(const Rect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}
}  // namespace

PairReach ReachOf(const RectPair& pair, const Rect& bounds) {
  const bool mirrored = pair.FlipLeftRight || pair.FlipTopBottom;
  const Rect source = mirrored ? IntersectRect(pair.Source, bounds) : Normalized(pair.Source);
  const Rect dest = Normalized(mirrored ? Mirrored(pair.Dest, pair.FlipLeftRight, pair.FlipTopBottom) : pair.Dest);
  // A stretch copy with an empty extent on either side draws nothing.
  if (IsRectEmpty(source) || IsRectEmpty(dest)) return {};
  return {IntersectRect(dest, bounds), Inside(source, bounds)};
}

void DrawPair(Bitmap& canvas, const Bitmap& picture, const RectPair& pair) {
  if (pair.FlipLeftRight || pair.FlipTopBottom)
    MirrorCopy(canvas, pair.Dest, picture, pair.Source, pair.FlipLeftRight, pair.FlipTopBottom);
  else
    CopyRect(canvas, pair.Dest, picture, pair.Source);
}

void MirrorCopy(Bitmap& canvas, Rect dest, const Bitmap& picture, Rect source, bool flipLeftRight,
                bool flipTopBottom) {
  source = IntersectRect(source, picture.Bounds());
  if (IsRectEmpty(source)) return;
  CopyRect(canvas, Mirrored(dest, flipLeftRight, flipTopBottom), picture, source);
}

}  // namespace tarnix

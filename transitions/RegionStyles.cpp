#include "transitions/RegionStyles.h"

#include <array>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "transitions/PixelStyles.h"
#include "transitions/RegionBuilders.h"
#include "transitions/StyleNotation.h"

namespace tarnix {
namespace {

enum class Builder : uint8_t {
  None,
  RoundRect,     // left, top, right, bottom, corner ellipse width, height
  Bars,          // hsize, vsize, hkind, vkind, clamp
  Shred,         // hsize, vsize, hkind, vkind
  Speckle,       // hsize, vsize, hkind, vkind
  Squares,       // p
  Triangle,      // x1, y1, x2, y2, x3, y3
  TriangleGrid,  // the leg of each triangle
  Fade,          // no arguments
  Pivot,         // the pivot's x, y
};

constexpr size_t kMaxShapes = 4, kMaxArguments = 6;

// A style as it is described: its builder, and the arguments of each shape it is made of in the
// tables' notation. Several shapes are joined by `Join`.
struct StyleText {
  int Style;
  Builder Kind;
  const char* Shapes[kMaxShapes];
  CombineMode Join = CombineMode::Or;
};

constexpr StyleText kStyleTexts[] = {
    {58, Builder::RoundRect, {"-2W, -5, 2sw, H + 5, 2W, 2W"}},            // curved reveal from left
    {59, Builder::RoundRect, {"W - 2sw, -5, 3W, H + 5, 2W, 2W"}},         // curved reveal from right
    {60, Builder::Bars, {"2sw, 0, 1, 0, Band"}},                          // bars in from right
    {61, Builder::Bars, {"2sw, 0, 2, 0, Band"}},                          // bars in from left
    {62, Builder::Bars, {"2sw, 0, 4, 0, Band"}},                          // bars left then right
    {63, Builder::Bars, {"2sw, 0, 5, 0, Band"}},                          // bars right then left
    {64, Builder::Bars, {"sw, 0, 3, 0, 0"}},                              // bars from both sides
    {65, Builder::Shred, {"sw, 0, 1, 0"}},                                // uneven shred from right
    {66, Builder::Shred, {"sw, 0, 2, 0"}},                                // uneven shred from left
    {67, Builder::Shred, {"sw, 0, 3, 0"}},                                // out from the vertical centre line
    {68, Builder::Shred, {"sw, 0, 4, 0"}},                                // in to the vertical centre line
    {69, Builder::RoundRect, {"-5, -2H, W + 5, 2sh, 2H, 2H"}},            // curved reveal from top
    {70, Builder::RoundRect, {"-5, H - 2sh, W + 5, 3H, 2H, 2H"}},         // curved reveal from bottom
    {71, Builder::Bars, {"0, 2sh, 0, 1, Band"}},                          // bars from bottom
    {72, Builder::Bars, {"0, 2sh, 0, 2, Band"}},                          // bars from top
    {73, Builder::Bars, {"0, 2sh, 0, 4, Band"}},                          // bars top then bottom
    {74, Builder::Bars, {"0, 2sh, 0, 5, Band"}},                          // bars bottom then top
    {75, Builder::Bars, {"0, sh, 0, 3, 0"}},                              // bars from top and bottom
    {76, Builder::Shred, {"0, sh, 0, 1"}},                                // uneven shred from bottom
    {77, Builder::Shred, {"0, sh, 0, 2"}},                                // uneven shred from top
    {78, Builder::Shred, {"0, sh, 0, 3"}},                                // out from the horizon
    {79, Builder::Shred, {"0, sh, 0, 4"}},                                // in to the horizon
    {80, Builder::RoundRect, {"-2W, -2H, 2sw, 2sh, 2W, 2H"}},             // curved reveal from top left
    {81, Builder::RoundRect, {"W - 2sw, -2H, 3W, 2sh, 2W, 2H"}},          // from top right
    {82, Builder::RoundRect, {"-2W, H - 2sh, 2sw, 3H, 2W, 2H"}},          // from bottom left
    {83, Builder::RoundRect, {"W - 2sw, H - 2sh, 3W, 3H, 2H, 2H"}},       // from bottom right (2H x 2H)
    {84, Builder::RoundRect, {"W/2 - sw, H/2 - sh, W/2 + sw, H/2 + sh, (9sw)/5, (9sh)/5"}},  // elliptic out
    // Elliptic reveal in to centre: the picture shows outside a shrinking round rectangle.
    {85, Builder::RoundRect,
     {"0, 0, W, H, 0, 0", "sw - W/2, sh - H/2, (3W)/2 - sw, (3H)/2 - sh, (9rw)/5, (9rh)/5"}, CombineMode::Xor},
    {86, Builder::Bars, {"2sw, 2sh, 1, 1, Band"}},                        // criss-cross from bottom right
    {87, Builder::Bars, {"2sw, 2sh, 1, 2, Band"}},                        // from top right
    {88, Builder::Bars, {"2sw, 2sh, 2, 1, Band"}},                        // from bottom left
    {89, Builder::Bars, {"2sw, 2sh, 2, 2, Band"}},                        // from top left
    {90, Builder::Bars, {"2sw, 2sh, 4, 4, Band"}},                        // bounce from top left
    {91, Builder::Bars, {"2sw, 2sh, 4, 5, Band"}},                        // bounce from bottom left
    {92, Builder::Bars, {"2sw, 2sh, 5, 4, Band"}},                        // bounce from top right
    {93, Builder::Bars, {"2sw, 2sh, 5, 5, Band"}},                        // bounce from bottom right
    {94, Builder::Bars, {"sw, sh, 1, 3, Band"}},                          // from right, top and bottom
    {95, Builder::Bars, {"sw, sh, 2, 3, Band"}},                          // from left, top and bottom
    {96, Builder::Bars, {"sw, sh, 3, 1, Band"}},                          // from left, right and bottom
    {97, Builder::Bars, {"sw, sh, 3, 2, Band"}},                          // from left, right and top
    {98, Builder::Bars, {"sw, sh, 3, 3, 0"}},                             // from all four sides
    {99, Builder::Bars, {"2sw, 2sh, 1, 1, Band", "2sw, 2sh, 2, 2, Band"}, CombineMode::And},  // bottom left, top right
    {100, Builder::Shred, {"sw, sh, 1, 1"}},                              // uneven shred from bottom and right
    {101, Builder::Shred, {"sw, sh, 1, 2"}},                              // from top and right
    {102, Builder::Shred, {"sw, sh, 2, 1"}},                              // from bottom and left
    {103, Builder::Shred, {"sw, sh, 2, 2"}},                              // from top and left
    {104, Builder::Shred, {"sw, sh, 1, 3"}},                              // from the horizon and right
    {105, Builder::Shred, {"sw, sh, 2, 3"}},                              // from the horizon and left
    {106, Builder::Shred, {"sw, sh, 3, 1"}},                              // from bottom and the vertical centre line
    {107, Builder::Shred, {"sw, sh, 3, 2"}},                              // from top and the vertical centre line
    {108, Builder::Shred, {"sw, sh, 3, 3"}},                              // from the centre
    {109, Builder::Shred, {"sw, sh, 4, 4"}},                              // to the centre
    {110, Builder::Triangle, {"0, 0, 2sw, 0, 0, 2sh"}},                   // reveal diagonal from top left
    {111, Builder::Triangle, {"W, 0, W - 2sw, 0, W, 2sh"}},               // from top right
    {112, Builder::Triangle, {"0, H, 2sw, H, 0, H - 2sh"}},               // from bottom left
    {113, Builder::Triangle, {"W, H, W - 2sw, H, W, H - 2sh"}},           // from bottom right
    {114, Builder::Triangle, {"0, H, 0, 0, sw, H", "W, H, W, 0, rw, 0"}},  // diagonal sweep, anticlockwise
    {115, Builder::Triangle, {"W, 0, 0, 0, W, sh", "W, H, 0, H, 0, rh"}},  // diagonal sweep, clockwise
    {116, Builder::Triangle,                                              // starburst clockwise from centre
     {"W/2, H/2, 0, H, 0, rh", "0, 0, sw, 0, W/2, H/2", "rw, H, W/2, H/2, W, H", "W/2, H/2, W, 0, W, sh"}},
    {117, Builder::TriangleGrid, {"sw/5"}},                               // triangular shred
    {118, Builder::Fade, {""}},                                           // fade
    {119, Builder::Pivot, {"-1, -1"}},                                    // pivot from top left
    {120, Builder::Pivot, {"-1, H"}},                                     // pivot from bottom left
    {121, Builder::Pivot, {"W, -1"}},                                     // pivot from top right
    {122, Builder::Pivot, {"W, H"}},                                      // pivot from bottom right
    {123, Builder::Speckle, {"sw, sh, 1, 0"}},                            // speckle appear from right
    {124, Builder::Speckle, {"sw, sh, 2, 0"}},                            // speckle appear from left
    {125, Builder::Speckle, {"sw, sh, 0, 1"}},                            // speckle appear from bottom
    {126, Builder::Speckle, {"sw, sh, 0, 2"}},                            // speckle appear from top
    {127, Builder::Squares, {"p"}},                                       // random squares appear
};

constexpr int kFirstStyle = 58, kLastStyle = 127;

constexpr size_t ArgumentCount(Builder kind) {
  switch (kind) {
    case Builder::None:
    case Builder::Fade: return 0;
    case Builder::Squares:
    case Builder::TriangleGrid: return 1;
    case Builder::Pivot: return 2;
    case Builder::Shred:
    case Builder::Speckle: return 4;
    case Builder::Bars: return 5;
    case Builder::RoundRect:
    case Builder::Triangle: return 6;
  }
  return 0;
}

struct StyleForm {
  Builder Kind = Builder::None;
  std::array<CoordinateList<kMaxArguments>, kMaxShapes> Shapes{};
  size_t ShapeCount = 0;
  CombineMode Join = CombineMode::Or;
};

consteval std::array<StyleForm, kLastStyle + 1> CompileStyles() {
  std::array<StyleForm, kLastStyle + 1> forms{};
  int expected = kFirstStyle;
  for (const StyleText& s : kStyleTexts) {
    if (s.Style != expected++) throw std::logic_error("styles must be listed 58..127 in order");
    StyleForm& f = forms[size_t(s.Style)];
    f.Kind = s.Kind;
    f.Join = s.Join;
    for (size_t i = 0; i < kMaxShapes; ++i) {
      if (!s.Shapes[i]) break;
      const std::string_view shape = s.Shapes[i];
      f.Shapes[f.ShapeCount] = FormReader(shape).ReadList<kMaxArguments>();
      if (f.Shapes[f.ShapeCount].Count != ArgumentCount(s.Kind)) throw std::logic_error("wrong number of arguments");
      ++f.ShapeCount;
    }
  }
  if (expected != kLastStyle + 1) throw std::logic_error("a style is missing");
  return forms;
}

constexpr std::array<StyleForm, kLastStyle + 1> kStyleForms = CompileStyles();

const StyleForm* FormOf(uint8_t style) {
  return style >= kFirstStyle && style <= kLastStyle ? &kStyleForms[style] : nullptr;
}

// The arguments of one shape for the frame.
struct Arguments {
  std::array<int32_t, kMaxArguments> a{};
  int32_t operator[](size_t i) const { return a[i]; }
};

Arguments Evaluate(const CoordinateList<kMaxArguments>& list, const TermValues& values) {
  Arguments out;
  for (size_t i = 0; i < list.Count; ++i) out.a[i] = Evaluate(list.Items[i], values);
  return out;
}

Region BuildShape(Builder kind, const Arguments& a, const FrameVariables& v) {
  switch (kind) {
    case Builder::RoundRect: return Region::RoundRect({a[0], a[1], a[2], a[3]}, a[4], a[5]);
    case Builder::Bars: return BarsRegion(v.W, v.H, a[0], a[1], a[2], a[3], a[4]);
    case Builder::Shred: return ShredRegion(v.W, v.H, a[0], a[1], a[2], a[3]);
    case Builder::Speckle: return SpeckleRegion(v.W, v.H, a[0], a[1], a[2], a[3]);
    case Builder::Squares: return SquaresRegion(v.W, v.H, a[0]);
    case Builder::Triangle: return TriangleRegion({a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]});
    case Builder::TriangleGrid: return TriangleGridRegion(v.W, v.H, a[0]);
    case Builder::None:
    case Builder::Fade:
    case Builder::Pivot: break;
  }
  return {};
}

bool DrawsPixels(Builder kind) { return kind == Builder::Fade || kind == Builder::Pivot; }

}  // namespace

bool IsRegionStyle(uint8_t style) {
  const StyleForm* form = FormOf(style);
  return form && !DrawsPixels(form->Kind);
}

bool IsPixelStyle(uint8_t style) {
  const StyleForm* form = FormOf(style);
  return form && DrawsPixels(form->Kind);
}

bool IsFadeStyle(uint8_t style) {
  const StyleForm* form = FormOf(style);
  return form && form->Kind == Builder::Fade;
}

Region BuildStyleRegion(uint8_t style, const FrameVariables& v) {
  if (!IsRegionStyle(style)) return {};
  const StyleForm& form = kStyleForms[style];
  const TermValues values = ComputeTermValues(v);
  Region region = BuildShape(form.Kind, Evaluate(form.Shapes[0], values), v);
  for (size_t i = 1; i < form.ShapeCount; ++i)
    region = Region::Combine(region, BuildShape(form.Kind, Evaluate(form.Shapes[i], values), v), form.Join);
  return region;
}

void DrawPixelStyle(uint8_t style, const FrameVariables& v, Bitmap& frame, const Bitmap& base, const Bitmap& picture,
                    TurnedColumns* turned) {
  if (!IsPixelStyle(style)) return;
  const StyleForm& form = kStyleForms[style];
  if (form.Kind == Builder::Fade) {
    BlendBitmaps(frame, base, picture, v.p);
    if (turned) turned->clear();
  } else {
    const Arguments a = Evaluate(form.Shapes[0], ComputeTermValues(v));
    // A quarter turn at progress 0, none at 100.
    RotateBitmap(frame, base, picture, {a[0], a[1]}, (100 - v.p) * std::numbers::pi / 200, turned);
  }
}

}  // namespace tarnix

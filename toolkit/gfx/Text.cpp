#include "toolkit/gfx/Text.h"

#include <pango/pangoft2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "toolkit/base/TextEncoding.h"
#include "toolkit/gfx/ClipSpans.h"

namespace tarnix {

namespace {

std::atomic<int32_t> g_dpi{96};

// One Pango context over fontconfig and FreeType for the life of the process: Pango finds the
// faces, falls back to other fonts for characters a face lacks, and shapes the text (HarfBuzz).
// Pango objects are not thread-safe, so every use happens under the one lock.
class TextEngine {
 public:
  static TextEngine& Get() {
    static TextEngine engine;
    return engine;
  }
  std::mutex lock;

  // A layout of the text in the font; the caller unrefs it.
  PangoLayout* Layout(const Font& font, std::string_view bytes) {
    PangoLayout* layout = pango_layout_new(context_);
    // Captions and titles come from files made on Windows as often as from UTF-8 ones.
    const std::string text = DisplayText(bytes);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.Name.c_str());
    // A point is 1/72 inch; negative sizes (as some settings files hold) mean the same.
    const double pixels = std::max(1, std::abs(font.Size)) * double(g_dpi.load()) / 72.0;
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    pango_font_description_set_weight(description, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    return layout;
  }

  // Where the layout's font puts its underline and strike-out line.
  PangoFontMetrics* Metrics(PangoLayout* layout) {
    return pango_context_get_metrics(context_, pango_layout_get_font_description(layout), nullptr);
  }

 private:
  TextEngine() : map_(pango_ft2_font_map_new()) {
    if (!map_) throw std::runtime_error("the text engine cannot start");
    // Sizes are given in pixels (absolute); this only keeps Pango from guessing.
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map_), 96, 96);
    context_ = pango_font_map_create_context(map_);
  }
  // At exit, so that leak checkers see Pango's and fontconfig's memory given back.
  ~TextEngine() {
    g_object_unref(context_);
    g_object_unref(map_);
  }

  PangoFontMap* map_;
  PangoContext* context_;
};

struct LayoutRef {
  PangoLayout* layout;
  ~LayoutRef() { g_object_unref(layout); }
};

// The coverage of a layout, in a grey buffer whose origin lies `margin` pixels above and left of
// the layout's top-left corner.
struct Coverage {
  int32_t width, height, margin;
  std::vector<uint8_t> alpha;
  uint8_t At(int32_t x, int32_t y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[size_t(y) * size_t(width) + size_t(x)];
  }
};

// Full coverage for the rows of a line `position` Pango units above the baseline (the thickness in
// the same units), across the text's advance width: in whole pixels, so that the line is crisp.
void AddLine(Coverage& c, int32_t baseline, int32_t width, int position, int thickness) {
  const int32_t top = c.margin + baseline - int32_t(std::lround(double(position) / PANGO_SCALE));
  const int32_t height = std::max<int32_t>(1, int32_t(std::lround(double(thickness) / PANGO_SCALE)));
  for (int32_t y = std::max(top, 0); y < std::min(top + height, c.height); ++y)
    std::fill_n(c.alpha.begin() + ptrdiff_t(y) * c.width + c.margin, std::min(width, c.width - c.margin), uint8_t(255));
}

Coverage Render(PangoLayout* layout, int32_t margin) {
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // Italic overhangs and accents may leave the logical box: make room for the ink too.
  const int32_t left = std::min(0, ink.x), top = std::min(0, ink.y);
  const int32_t right = std::max(logical.x + logical.width, ink.x + ink.width);
  const int32_t bottom = std::max(logical.y + logical.height, ink.y + ink.height);
  margin += std::max(-left, -top);
  Coverage c{right + 2 * margin, bottom + 2 * margin, margin, {}};
  c.alpha.assign(size_t(c.width) * size_t(c.height), 0);
  FT_Bitmap bitmap{};
  bitmap.rows = unsigned(c.height);
  bitmap.width = unsigned(c.width);
  bitmap.pitch = c.width;
  bitmap.buffer = c.alpha.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  pango_ft2_render_layout(&bitmap, layout, margin, margin);
  return c;
}

// The letters grown by `radius` pixels in every direction (a disc), for the outline.
Coverage Grown(const Coverage& c, int32_t radius) {
  Coverage g = c;
  for (int32_t y = 0; y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x) {
      uint8_t a = 0;
      for (int32_t dy = -radius; dy <= radius; ++dy)
        for (int32_t dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius + 1) a = std::max(a, c.At(x + dx, y + dy));
      g.alpha[size_t(y) * size_t(c.width) + size_t(x)] = a;
    }
  return g;
}

// Blends `colour` into dst through the coverage placed with its origin at (x, y).
void Paint(Bitmap& dst, int32_t x, int32_t y, const Coverage& c, TColor colour) {
  const uint8_t bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  ForEachClippedSpan(dst, {x, y, x + c.width, y + c.height}, [&](int32_t row, int32_t x0, int32_t x1) {
    const uint8_t* a = c.alpha.data() + size_t(row - y) * size_t(c.width) + size_t(x0 - x);
    uint8_t* d = dst.Row(row) + size_t(x0) * 3;
    for (int32_t i = 0; i < x1 - x0; ++i, d += 3) {
      const uint32_t k = a[i];
      if (k == 0) continue;
      for (int j = 0; j < 3; ++j) d[j] = uint8_t((bgr[j] * k + d[j] * (255 - k) + 127) / 255);
    }
  });
}

}  // namespace

int32_t TextResolution() { return g_dpi.load(); }

void SetTextResolution(int32_t dpi) { g_dpi.store(dpi > 0 ? dpi : 96); }

TextSize TextExtent(const Font& font, std::string_view text) {
  TextEngine& engine = TextEngine::Get();
  std::lock_guard guard(engine.lock);
  const LayoutRef ref{engine.Layout(font, text)};
  PangoRectangle logical;
  pango_layout_get_pixel_extents(ref.layout, nullptr, &logical);
  return {text.empty() ? 0 : logical.width, logical.height};
}

void TextOut(Bitmap& dst, int32_t x, int32_t y, std::string_view text, const Font& font) {
  if (text.empty()) return;
  TextEngine& engine = TextEngine::Get();
  std::lock_guard guard(engine.lock);
  const LayoutRef ref{engine.Layout(font, text)};
  PangoRectangle logical;
  pango_layout_get_pixel_extents(ref.layout, nullptr, &logical);
  // One pixel of edge for text of ordinary size, two from lines of 28 pixels (about 18 points at
  // 96 dpi) up.
  const int32_t radius = font.Outline ? (logical.height >= 28 ? 2 : 1) : 0;
  Coverage letters = Render(ref.layout, radius);
  if (font.Underline || font.StrikeOut) {
    PangoFontMetrics* metrics = engine.Metrics(ref.layout);
    const int32_t baseline = pango_layout_get_baseline(ref.layout) / PANGO_SCALE;
    if (font.Underline)
      AddLine(letters, baseline, logical.width, pango_font_metrics_get_underline_position(metrics),
              pango_font_metrics_get_underline_thickness(metrics));
    if (font.StrikeOut)
      AddLine(letters, baseline, logical.width, pango_font_metrics_get_strikethrough_position(metrics),
              pango_font_metrics_get_strikethrough_thickness(metrics));
    pango_font_metrics_unref(metrics);
  }
  const int32_t left = x - letters.margin, top = y - letters.margin;
  if (radius > 0) {
    // Dark letters get a light edge; any other a dark one.
    const int32_t luma = (GetRValue(font.Color) * 299 + GetGValue(font.Color) * 587 + GetBValue(font.Color) * 114) / 1000;
    Paint(dst, left, top, Grown(letters, radius), luma < 96 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  }
  Paint(dst, left, top, letters, font.Color);
}

}  // namespace tarnix

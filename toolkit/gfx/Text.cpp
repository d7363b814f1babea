#include "toolkit/gfx/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "toolkit/base/TextEncoding.h"
#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/ClipSpans.h"

namespace tarnix {

namespace {

constexpr int kDpi = 96;

struct Face {
  FT_Face face = nullptr;
  bool embolden = false;  // the matched face is not bold: thicken the outlines
  bool oblique = false;   // the matched face is upright: slant the outlines
};

// Faces found through fontconfig, kept for the life of the process. FreeType faces are not
// thread-safe, so every use happens under the one lock.
class FontCache {
 public:
  static FontCache& Get() {
    static FontCache cache;
    return cache;
  }
  std::mutex lock;

  const Face& Find(const Font& font) {
    const auto key = std::make_tuple(font.Name, font.Bold, font.Italic);
    auto it = faces_.find(key);
    if (it == faces_.end()) it = faces_.emplace(key, Open(font)).first;
    return it->second;
  }

 private:
  FontCache() {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType cannot start");
  }
  // At exit, so that leak checkers see fontconfig's and FreeType's memory given back.
  ~FontCache() {
    for (auto& entry : faces_) FT_Done_Face(entry.second.face);
    FT_Done_FreeType(library_);
    FcFini();
  }

  // A family that is not installed gets fontconfig's substitute for it.
  Face Open(const Font& font) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) throw std::runtime_error("no font for " + font.Name);
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    Face face;
    const FT_Error error = file ? FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face.face) : 1;
    FcPatternDestroy(match);
    if (error) throw std::runtime_error("cannot open the font for " + font.Name);
    face.embolden = font.Bold && weight < FC_WEIGHT_DEMIBOLD;
    face.oblique = font.Italic && slant == FC_SLANT_ROMAN;
    return face;
  }

  FT_Library library_ = nullptr;
  std::map<std::tuple<std::string, bool, bool>, Face> faces_;
};

// Next code point of UTF-8 text; a malformed sequence gives U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return uint8_t(text[k]); };
  const uint8_t b = byte(i);
  int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + size_t(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = length == 1 ? b : b & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = c << 6 | (byte(i + size_t(k)) & 0x3F);
  }
  i += size_t(length);
  return c;
}

struct Metrics {
  int32_t ascent, descent;
};

Metrics Prepare(const Face& f, const Font& font) {
  const int32_t points = std::max(1, std::abs(font.Size));
  FT_Set_Char_Size(f.face, 0, FT_F26Dot6(points) * 64, kDpi, kDpi);
  const FT_Size_Metrics& m = f.face->size->metrics;
  return {int32_t((m.ascender + 63) >> 6), int32_t((-m.descender + 63) >> 6)};
}

// Walks the glyphs of the text, calling draw(slot, penX) for each with the pen in whole pixels
// from the text's left edge; answers the advance width in pixels.
template <class Draw>
int32_t Layout(const Face& f, std::string_view bytes, Draw&& draw) {
  // Captions and titles come from files made on Windows as often as from UTF-8 ones.
  const std::string text = DisplayText(bytes);
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  for (size_t i = 0; i < text.size();) {
    const FT_UInt glyph = FT_Get_Char_Index(f.face, NextCodePoint(text, i));
    if (previous && glyph && FT_HAS_KERNING(f.face)) {
      FT_Vector kern;
      if (!FT_Get_Kerning(f.face, previous, glyph, FT_KERNING_DEFAULT, &kern)) pen += kern.x;
    }
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
      if (f.embolden) FT_GlyphSlot_Embolden(f.face->glyph);
      if (f.oblique) FT_GlyphSlot_Oblique(f.face->glyph);
      draw(f.face->glyph, int32_t((pen + 32) >> 6));
      pen += f.face->glyph->advance.x;
    }
    previous = glyph;
  }
  return int32_t((pen + 63) >> 6);
}

// A horizontal line at `offset` (font units above the baseline) of `thickness` font units.
Rect DecorationLine(const Face& f, int32_t x, int32_t baseline, int32_t width, FT_Short offset, FT_Short thickness) {
  const FT_Fixed scale = f.face->size->metrics.y_scale;
  const int32_t top = baseline - int32_t((FT_MulFix(offset, scale) + 32) >> 6);
  const int32_t height = std::max<int32_t>(1, int32_t((FT_MulFix(thickness, scale) + 32) >> 6));
  return {x, top, x + width, top + height};
}

}  // namespace

TextSize TextExtent(const Font& font, std::string_view text) {
  FontCache& cache = FontCache::Get();
  std::lock_guard guard(cache.lock);
  const Face& f = cache.Find(font);
  const Metrics m = Prepare(f, font);
  return {Layout(f, text, [](FT_GlyphSlot, int32_t) {}), m.ascent + m.descent};
}

void TextOut(Bitmap& dst, int32_t x, int32_t y, std::string_view text, const Font& font) {
  FontCache& cache = FontCache::Get();
  std::lock_guard guard(cache.lock);
  const Face& f = cache.Find(font);
  const Metrics m = Prepare(f, font);
  const int32_t baseline = y + m.ascent;
  const uint8_t colour[3] = {GetBValue(font.Color), GetGValue(font.Color), GetRValue(font.Color)};
  const int32_t width = Layout(f, text, [&](FT_GlyphSlot slot, int32_t pen) {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& g = slot->bitmap;
    if (g.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int32_t left = x + pen + slot->bitmap_left, top = baseline - slot->bitmap_top;
    ForEachClippedSpan(dst, {left, top, left + int32_t(g.width), top + int32_t(g.rows)}, [&](int32_t row, int32_t x0, int32_t x1) {
      const uint8_t* coverage = g.buffer + ptrdiff_t(row - top) * g.pitch + (x0 - left);
      uint8_t* d = dst.Row(row) + size_t(x0) * 3;
      for (int32_t i = 0; i < x1 - x0; ++i, d += 3) {
        const uint32_t a = coverage[i];
        for (int c = 0; c < 3; ++c) d[c] = uint8_t((colour[c] * a + d[c] * (255 - a) + 127) / 255);
      }
    });
  });
  if (font.Underline) {
    const FT_Short thickness = std::max<FT_Short>(f.face->underline_thickness, 1);
    FillRect(dst, DecorationLine(f, x, baseline, width, f.face->underline_position, thickness), font.Color);
  }
  if (font.StrikeOut) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    // Without the table: a quarter of the em above the baseline.
    const FT_Short size = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : FT_Short(f.face->units_per_EM / 20);
    const FT_Short position = os2 && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : FT_Short(f.face->units_per_EM / 4);
    FillRect(dst, DecorationLine(f, x, baseline, width, FT_Short(position), size), font.Color);
  }
}

}  // namespace tarnix

/*
 * Lays frames out as a grid of labelled thumbnails on a single bitmap. The constructor fixes the
 * cell size and allocates the whole sheet from the expected count, and each Add then fills the
 * next cell, left to right and top to bottom. The sheet does not grow afterwards, so the count
 * must cover every later Add.
 */
#include "tools/frames/ContactSheet.h"

#include <algorithm>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/gfx/Text.h"

namespace tarnix {
namespace {

constexpr int32_t kThumbWidth = 240;  // a thumbnail is this wide; its height keeps the frame's shape
constexpr int32_t kGap = 8;
constexpr int32_t kLabelHeight = 20;
constexpr int kMaxColumns = 8;
const TColor kSheetColor = RGB(48, 48, 48);

Font LabelFont() {
  Font font;
  font.Name = "DejaVu Sans";
  font.Size = 10;
  font.Color = RGB(230, 230, 230);
  return font;
}

}  // namespace

ContactSheet::ContactSheet(int32_t frameWidth, int32_t frameHeight, int count)
    : thumbWidth_(std::min(kThumbWidth, frameWidth)),
      thumbHeight_(std::max<int32_t>(1, int32_t(int64_t(frameHeight) * thumbWidth_ / frameWidth))),
      cellWidth_(thumbWidth_ + kGap),
      cellHeight_(thumbHeight_ + kLabelHeight + kGap),
      columns_(std::clamp(count, 1, kMaxColumns)) {
  // Rounds up, so 20 frames in 8 columns take 3 rows.
  const int rows = (std::max(count, 1) + columns_ - 1) / columns_;
  sheet_.SetSize(kGap + columns_ * cellWidth_, kGap + rows * cellHeight_, kSheetColor);
}

void ContactSheet::Add(int style, const Bitmap& frame) {
  const int32_t x = kGap + (next_ % columns_) * cellWidth_;
  const int32_t y = kGap + (next_ / columns_) * cellHeight_;
  ++next_;
  SmoothStretchDraw(sheet_, {x, y, x + thumbWidth_, y + thumbHeight_}, frame);
  const Font font = LabelFont();
  const std::string label = "style " + std::to_string(style);
  const TextSize size = TextExtent(font, label);
  TextOut(sheet_, x + (thumbWidth_ - size.cx) / 2, y + thumbHeight_ + (kLabelHeight - size.cy) / 2, label, font);
}

}  // namespace tarnix

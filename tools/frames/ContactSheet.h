#pragma once
#include <cstdint>
#include <string>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Many frames side by side, each reduced to a thumbnail with its style number beneath.
class ContactSheet {
 public:
  // Frames are frameWidth x frameHeight; the sheet holds `count` of them.
  ContactSheet(int32_t frameWidth, int32_t frameHeight, int count);

  // Puts the frame into the next free cell, labelled "style N".
  void Add(int style, const Bitmap& frame);

  const Bitmap& Sheet() const { return sheet_; }

 private:
  int32_t thumbWidth_, thumbHeight_, cellWidth_, cellHeight_;
  int columns_, next_ = 0;
  Bitmap sheet_;
};

}  // namespace tarnix

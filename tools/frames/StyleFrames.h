#pragma once
#include <cstdint>
#include <string>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {

// Draws single frames of any transition style from one picture to another, as the show draws
// them, into a window that is never shown: the control in manual mode, the progress set by hand.
// Serves the frame-dump tool and the maker's style previews. UI thread of its own loop only.
class StyleFrames {
 public:
  StyleFrames(int32_t width, int32_t height);
  StyleFrames(const StyleFrames&) = delete;
  StyleFrames& operator=(const StyleFrames&) = delete;

  // Reads and prepares the two pictures as the slideshow does (the new one fitted, placed and
  // padded against the old). Raises std::runtime_error naming a picture that cannot be read.
  void LoadPictures(const std::string& oldPath, const std::string& newPath);
  bool Loaded() const { return loaded_; }

  // The screen of `style` at `progress` (0..100); valid until the next call.
  const Bitmap& Frame(int style, int progress);

 private:
  // Puts the prepared old picture on an empty screen at once and starts `style` towards the new.
  void Begin(int style);

  EventLoop loop_;
  HeadlessWindow window_;
  TTarnixscreen control_;
  Picture old_, new_;
  bool loaded_ = false;
  int style_ = -1;  // the style of the transition under way; -1 none
};

}  // namespace tarnix

#include "tools/frames/StyleFrames.h"

#include <filesystem>
#include <stdexcept>

namespace tarnix {
namespace {

// LoadPicture keeps quiet about a picture it cannot read; here the caller is told instead.
void CheckReadable(TTarnixscreen& control, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw std::runtime_error("no picture file " + path);
  Picture probe;
  try {
    LoadPictureFile(control, probe, path);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot read " + path + ": " + e.what());
  }
  if (!probe.HasGraphic()) throw std::runtime_error("cannot read " + path);
}

}  // namespace

StyleFrames::StyleFrames(int32_t width, int32_t height) : window_(loop_, width, height), control_(loop_, &window_) {
  // The control as the slideshow sets it up: black, filling the window, the picture centred.
  control_.SetColor(RGB(0, 0, 0));
  control_.SetAlign(TAlign::alClient);
  control_.SetAutoSize(false);
  control_.SetBgMode(TBackgroundMode::bmNone);
  control_.SetCenter(true);
  control_.SetStretch(false);
  control_.SetStretchFine(false);
  control_.SetThreaded(false);
}

void StyleFrames::LoadPictures(const std::string& oldPath, const std::string& newPath) {
  CheckReadable(control_, oldPath);
  CheckReadable(control_, newPath);
  control_.Stop();
  style_ = -1;
  control_.Clear();
  control_.PreviousPicture.reset();
  control_.LoadPicture(oldPath);
  old_ = control_.Picture();
  control_.LoadPicture(newPath);
  new_ = control_.Picture();
  loaded_ = true;
}

void StyleFrames::Begin(int style) {
  control_.Stop();
  control_.Clear();
  window_.Update();  // the empty screen: what the old picture's transition starts from
  control_.SetPicture(&old_);
  control_.SetStyle(0);
  control_.SetManual(false);
  control_.Execute();
  window_.Update();
  control_.SetPicture(&new_);
  control_.SetStyle(TShowStyle(style));
  control_.SetManual(true);
  control_.Execute();
  style_ = style;
}

const Bitmap& StyleFrames::Frame(int style, int progress) {
  if (style != style_) Begin(style);
  // Writing the current value draws nothing; step away first so every frame is drawn fresh.
  if (control_.Progress() == progress) control_.SetProgress(progress == 100 ? 99 : progress + 1);
  control_.SetProgress(progress);
  window_.Update();
  return window_.Surface();
}

}  // namespace tarnix

#include "tools/frames/FrameDump.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "toolkit/gfx/Codecs.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessWindow.h"
#include "tools/frames/ContactSheet.h"
#include "transitions/Tarnixscreen.h"

namespace tarnix {
namespace {

// The control as the slideshow sets it up: black, filling the window, the picture centred.
void SetUpLikeTheShow(TTarnixscreen& control) {
  control.SetColor(RGB(0, 0, 0));
  control.SetAlign(TAlign::alClient);
  control.SetAutoSize(false);
  control.SetBgMode(TBackgroundMode::bmNone);
  control.SetCenter(true);
  control.SetStretch(false);
  control.SetStretchFine(false);
  control.SetThreaded(false);
}

// LoadPicture keeps quiet about a picture it cannot read; the tool says so instead.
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

// Puts the prepared old picture on an empty screen at once, as the first picture of a show.
void ShowAtOnce(TTarnixscreen& control, Window& window, const Picture& prepared) {
  control.Clear();
  window.Update();  // the empty screen: what the old picture's transition starts from
  control.SetPicture(&prepared);
  control.SetStyle(0);
  control.SetManual(false);
  control.Execute();
  window.Update();
}

std::string FrameName(int style, int progress) {
  char name[32];
  std::snprintf(name, sizeof name, "style-%03d-p%03d.png", style, progress);
  return name;
}

}  // namespace

void DumpFrames(const FrameOptions& options, std::ostream& log) {
  EventLoop loop;
  HeadlessWindow window(loop, options.width, options.height);
  TTarnixscreen control(loop, &window);
  SetUpLikeTheShow(control);
  CheckReadable(control, options.oldPath);
  CheckReadable(control, options.newPath);

  std::filesystem::create_directories(options.outDir);
  control.LoadPicture(options.oldPath);
  const Picture oldPicture(control.Picture());
  control.LoadPicture(options.newPath);  // fitted, placed and padded against the old picture
  const Picture newPicture(control.Picture());

  std::optional<ContactSheet> sheet;
  if (!options.sheetPath.empty()) sheet.emplace(options.width, options.height, int(options.styles.size()));

  for (int style : options.styles) {
    ShowAtOnce(control, window, oldPicture);
    control.SetPicture(&newPicture);
    control.SetStyle(TShowStyle(style));
    control.SetManual(true);
    control.Execute();
    for (size_t i = 0; i < options.progress.size(); ++i) {
      const int progress = options.progress[i];
      // Writing the current value draws nothing; step away first so every frame is drawn fresh.
      if (control.Progress() == progress) control.SetProgress(progress == 100 ? 99 : progress + 1);
      control.SetProgress(progress);
      window.Update();
      const std::string path = (std::filesystem::path(options.outDir) / FrameName(style, progress)).string();
      SavePng(window.Surface(), path);
      if (sheet && i == 0) sheet->Add(style, window.Surface());
    }
    control.Stop();
    log << "style " << style << ": " << options.progress.size() << " frames\n";
  }
  if (sheet) {
    SavePng(sheet->Sheet(), options.sheetPath);
    log << "contact sheet at progress " << options.progress.front() << ": " << options.sheetPath << "\n";
  }
}

}  // namespace tarnix

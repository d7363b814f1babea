/*
 * Renders each chosen style at each chosen progress and saves every frame as its own PNG. One
 * StyleFrames draws them all in turn, and an optional contact sheet collects one frame per style
 * along the way. The sheet is written last, once all its cells are filled.
 */
#include "tools/frames/FrameDump.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "toolkit/gfx/Codecs.h"
#include "tools/frames/ContactSheet.h"
#include "tools/frames/StyleFrames.h"

namespace tarnix {
namespace {

std::string FrameName(int style, int progress) {
  // Zero padding keeps the files in numeric order when sorted by name: style 7 at 50 gives
  // style-007-p050.png.
  char name[32];
  std::snprintf(name, sizeof name, "style-%03d-p%03d.png", style, progress);
  return name;
}

}  // namespace

void DumpFrames(const FrameOptions& options, std::ostream& log) {
  StyleFrames frames(options.width, options.height);
  // Loaded before the folder is made, so an unreadable picture leaves no empty output folder
  // behind.
  frames.LoadPictures(options.oldPath, options.newPath);
  std::filesystem::create_directories(options.outDir);

  std::optional<ContactSheet> sheet;
  if (!options.sheetPath.empty()) sheet.emplace(options.width, options.height, int(options.styles.size()));

  for (int style : options.styles) {
    for (size_t i = 0; i < options.progress.size(); ++i) {
      const int progress = options.progress[i];
      // The reference holds only until the next Frame call, so the frame is saved and copied to
      // the sheet within this pass.
      const Bitmap& frame = frames.Frame(style, progress);
      SavePng(frame, (std::filesystem::path(options.outDir) / FrameName(style, progress)).string());
      if (sheet && i == 0) sheet->Add(style, frame);
    }
    log << "style " << style << ": " << options.progress.size() << " frames\n";
  }
  if (sheet) {
    SavePng(sheet->Sheet(), options.sheetPath);
    log << "contact sheet at progress " << options.progress.front() << ": " << options.sheetPath << "\n";
  }
}

}  // namespace tarnix

#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "package/SaverSetting.h"
#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Where rendered frames go: numbered PNG files in a folder, or a video written by the ffmpeg
// program (started with an argument vector; raw frames on its standard input) in the container
// `format` names (its file extension: "mp4", "mkv", "webm", "mov" or "gif"), with the given
// tracks, one after another, as its sound.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void Write(const Bitmap& frame) = 0;
  // The frame written last, once more: what was made of it is used again.
  virtual void Repeat() = 0;
  // Ends the output; raises when it could not be completed.
  virtual void Finish() = 0;
};

std::unique_ptr<FrameSink> OpenPngFolder(const std::string& folder);
std::unique_ptr<FrameSink> OpenVideo(const std::string& file, const std::string& format, int32_t width,
                                     int32_t height, int32_t fps, int32_t seconds, const TStringList& tracks);

}  // namespace tarnix

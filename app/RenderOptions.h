#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnix {

// What `--render OUT [--size WxH] [--fps N] [--seconds S] [--seed N]` asks for.
struct RenderOptions {
  std::string Out;  // a folder for PNG frames, or a video file
  // The video's container as its file's extension in lower case ("mp4", "webm", ...); empty for
  // PNG frames.
  std::string VideoFormat;
  int32_t Width = 1280, Height = 720;
  int32_t Fps = 25;
  int32_t Seconds = 30;
  uint32_t Seed = 1;
  bool Video() const { return !VideoFormat.empty(); }
};

// The extensions of the videos a rendered show can be written to, as the usage lists them.
extern const char* const VideoExtensions;

// Reads the arguments that follow "--render"; nullopt with `error` set when they are not usable.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments, std::string& error);

}  // namespace tarnix

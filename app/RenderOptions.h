#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnix {

// What `--render OUT [--size WxH] [--fps N] [--seconds S] [--seed N]` asks for.
struct RenderOptions {
  std::string Out;  // a folder for PNG frames, or a file ending in ".mp4"
  int32_t Width = 1280, Height = 720;
  int32_t Fps = 25;
  int32_t Seconds = 30;
  uint32_t Seed = 1;
  bool Video() const;
};

// Reads the arguments that follow "--render"; nullopt with `error` set when they are not usable.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments, std::string& error);

}  // namespace tarnix

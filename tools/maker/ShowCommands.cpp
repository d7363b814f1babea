/*
 * Builds the argument vectors that start a saver as a preview, a show in a window or a video, with
 * the saver file as the first word. The words go to the program without a shell, so spaces and
 * quotes in a path need no escaping. Only render requests have input to check.
 */
#include "tools/maker/ShowCommands.h"

#include <filesystem>

#include "toolkit/base/TextCase.h"
#include "tools/maker/MakerProject.h"

namespace tarnix {

std::string SuggestedVideoName(const std::string& title) {
  std::string name = title;
  // Only single bytes below 0x20, 0x7F and the slashes are replaced, so UTF-8 letters stay whole:
  // "a/b" becomes "a_b.mp4".
  for (char& c : name)
    if (c == '/' || c == '\\' || (unsigned char)c < 0x20 || c == 0x7F) c = '_';
  // A name of nothing but spaces, dots and underscores says nothing, so "//", by now "__", becomes
  // "show.mp4".
  if (name.find_first_not_of(" ._") == std::string::npos) name = "show";
  return name + ".mp4";
}

void CheckRenderRequest(const RenderRequest& request) {
  if (request.output.empty()) throw TMakerError("choose a file for the video");
  const std::string extension = LowerCase(std::filesystem::path(request.output).extension().string());
  if (extension != ".mp4" && extension != ".mkv" && extension != ".webm" && extension != ".mov" &&
      extension != ".gif")
    throw TMakerError("the video \"" + request.output + "\" must end in .mp4, .mkv, .webm, .mov or .gif");
  if (request.width < 16 || request.width > 16384 || request.height < 16 || request.height > 16384)
    throw TMakerError("a video is 16 to 16384 pixels wide and high, not " + std::to_string(request.width) + "x" +
                      std::to_string(request.height));
  if (request.seconds < 1 || request.seconds > 86400)
    throw TMakerError("a video lasts 1 to 86400 seconds, not " + std::to_string(request.seconds));
}

std::vector<std::string> PreviewCommand(const std::string& saver, uint64_t windowId) {
  return {saver, "/p", std::to_string(windowId)};
}

std::vector<std::string> WindowShowCommand(const std::string& saver, uint64_t windowId) {
  return {saver, "-window-id", std::to_string(windowId)};
}

// Checks the request itself, so no command is built from a bad one. The defaults give --size
// 1280x720 and --seconds 20.
std::vector<std::string> RenderCommand(const std::string& saver, const RenderRequest& request) {
  CheckRenderRequest(request);
  return {saver,    "--render", request.output, "--size", std::to_string(request.width) + "x" + std::to_string(request.height),
          "--seconds", std::to_string(request.seconds)};
}

}  // namespace tarnix

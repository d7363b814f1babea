#pragma once
// The runtime's command lines for the maker's previews and videos. The saver file being previewed
// is itself the program: the runtime with the package appended.
#include <cstdint>
#include <string>
#include <vector>

namespace tarnix {

// A short video of the show, as the Preview page asks for it.
struct RenderRequest {
  std::string output;  // a video file: .mp4, .mkv, .webm, .mov or .gif
  int32_t width = 1280, height = 720;
  int seconds = 20;
};

// The file name first offered for a video of the saver called `title`: the title made a plain name
// (a "/" would make a folder of part of it), or "show" without one.
std::string SuggestedVideoName(const std::string& title);

// Throws TMakerError saying what is wrong with a request a person made: an output that is no video
// file of a kind the runtime writes, a size or length it refuses.
void CheckRenderRequest(const RenderRequest& request);

// The preview the desktop shows, drawn into the X window `windowId`.
std::vector<std::string> PreviewCommand(const std::string& saver, uint64_t windowId);
// The full show (captions, backdrop, music) inside the X window `windowId`, following its size.
std::vector<std::string> WindowShowCommand(const std::string& saver, uint64_t windowId);
// The show rendered without a display into `request.output`.
std::vector<std::string> RenderCommand(const std::string& saver, const RenderRequest& request);

}  // namespace tarnix

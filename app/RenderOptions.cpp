/*
 * Turns the words after --render into a RenderOptions, or into a message saying what is wrong with
 * them. The first word is the output, whose extension decides between a folder of PNG frames and a
 * video format; the rest are read as pairs of option and value. Parsing stops at the first
 * mistake, and numbers are checked against their range before they are narrowed into the options.
 */
#include "app/RenderOptions.h"

#include <cstdio>

#include "toolkit/base/TextCase.h"

namespace tarnix {

namespace {

// Takes digits alone, so a sign or a space fails. Ten digits at most keep the sum far below the
// int64_t limit, so the range is checked on a true value. `value` may be changed even when the
// answer is false.
bool ReadNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

}  // namespace

const char* const VideoExtensions = ".mp4, .mkv, .webm, .mov or .gif";

namespace {

// The video format that `out` names by its extension: "" for a folder of PNG frames (a name ending
// in "/" or without an extension), nullopt for an extension that is neither.
std::optional<std::string> OutputFormat(const std::string& out) {
  // back() needs a non-empty name; the caller has turned an empty one away.
  if (out.back() == '/') return "";
  // Only the last part of the path counts: "my.shows/out" is a folder, despite its dot.
  const size_t slash = out.rfind('/');
  const std::string name = slash == std::string::npos ? out : out.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A leading dot names a hidden folder, not an extension.
  if (dot == std::string::npos || dot == 0) return "";
  const std::string extension = LowerCase(name.substr(dot + 1));
  // Keep in step with VideoExtensions, which the messages quote. "Clip.MP4" matches as "mp4";
  // "clip." leaves an empty extension and is refused.
  for (const char* format : {"mp4", "mkv", "webm", "mov", "gif"})
    if (extension == format) return extension;
  return std::nullopt;
}

}  // namespace

// `error` is set only when the answer is nullopt.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments, std::string& error) {
  RenderOptions options;
  if (arguments.empty() || arguments[0].empty() || arguments[0].starts_with("--")) {
    error = std::string("--render needs an output: a folder for PNG frames or a video file ending in ") +
            VideoExtensions;
    return std::nullopt;
  }
  options.Out = arguments[0];
  const std::optional<std::string> format = OutputFormat(options.Out);
  if (!format) {
    error = "--render cannot write \"" + options.Out + "\": give a folder for PNG frames (ending in \"/\" or " +
            "without an extension) or a video file ending in " + VideoExtensions;
    return std::nullopt;
  }
  options.VideoFormat = *format;
  // An option given twice keeps its last value.
  for (size_t i = 1; i < arguments.size(); i += 2) {
    const std::string& name = arguments[i];
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[i + 1];
    int64_t n = 0;
    if (name == "--size") {
      // "1280x720" splits into 1280 and 720; in "1x2x3" the second part, "2x3", fails as a number.
      const size_t x = value.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !ReadNumber(value.substr(0, x), 16, 16384, w) ||
          !ReadNumber(value.substr(x + 1), 16, 16384, h)) {
        error = "--size wants WIDTHxHEIGHT, each 16 to 16384, not \"" + value + "\"";
        return std::nullopt;
      }
      options.Width = int32_t(w);
      options.Height = int32_t(h);
    } else if (name == "--fps") {
      if (!ReadNumber(value, 1, 240, n)) {
        error = "--fps wants a whole number of frames per second from 1 to 240, not \"" + value + "\"";
        return std::nullopt;
      }
      options.Fps = int32_t(n);
    } else if (name == "--seconds") {
      if (!ReadNumber(value, 1, 86400, n)) {
        error = "--seconds wants a whole number of seconds from 1 to 86400, not \"" + value + "\"";
        return std::nullopt;
      }
      options.Seconds = int32_t(n);
    } else if (name == "--seed") {
      if (!ReadNumber(value, 0, UINT32_MAX, n)) {
        error = "--seed wants a whole number from 0 to 4294967295, not \"" + value + "\"";
        return std::nullopt;
      }
      options.Seed = uint32_t(n);
    } else {
      error = "unknown render option \"" + name + "\"";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace tarnix

/*
 * Turns the frame tool's command line into a checked FrameOptions. ParseFrameArguments walks the
 * words once, handing sizes and number lists to strict readers, and checks for missing parts only
 * after the walk. Every mistake is raised as a TFramesUsageError that quotes the offending text or
 * names the option.
 */
#include "tools/frames/FrameOptions.h"

#include <algorithm>
#include <charconv>

namespace tarnix {
namespace {

// The largest control the tool makes: a frame of this size is still well within memory.
constexpr int32_t kMaxSide = 16384;

// A whole decimal number and nothing else.
bool ReadInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  // Parsing stops at the first character that is no digit, so "12a" is caught by the end check and
  // a number too large for int by the error code. A leading minus is accepted; a plus or a space
  // is not.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

void ReadSize(const std::string& text, FrameOptions& options) {
  // Splits at the first x only: in "10x20x30" the second part is "20x30", which ReadInt refuses.
  const size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  if (x == std::string::npos || !ReadInt(text.substr(0, x), w) || !ReadInt(text.substr(x + 1), h))
    throw TFramesUsageError("--size wants WIDTHxHEIGHT, such as 1920x1080, not \"" + text + "\"");
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    throw TFramesUsageError("--size " + text + ": each side must be 1 to " + std::to_string(kMaxSide));
  options.width = w;
  options.height = h;
}

}  // namespace

std::vector<int> ParseNumberList(const std::string& text, int lo, int hi, int allLo, int allHi,
                                 const std::string& what) {
  std::vector<int> values;
  // A repeated value keeps its first place: "5,1-6" gives 5, 1, 2, 3, 4, 6.
  auto add = [&](int v) {
    if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  };
  size_t start = 0;
  // The <= lets an empty item at the very end be seen, so "", "1," and "1,,2" are all refused and
  // a returned list holds at least one value when all is not an empty range.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    start = comma + 1;
    if (item == "all") {
      for (int v = allLo; v <= allHi; ++v) add(v);
      continue;
    }
    // The search starts at the second character so that a leading minus counts as a sign: "-5" is
    // read as one number and then fails the range check.
    const size_t dash = item.find('-', 1);
    int first = 0, last = 0;
    const bool ok = dash == std::string::npos
                        ? ReadInt(item, first) && (last = first, true)
                        : ReadInt(item.substr(0, dash), first) && ReadInt(item.substr(dash + 1), last);
    if (!ok) throw TFramesUsageError(what + " \"" + text + "\": \"" + item + "\" is not a number, a range N-M or all");
    if (first > last) throw TFramesUsageError(what + " \"" + text + "\": the range " + item + " runs backwards");
    // Checked before the range is expanded, so "1-2000000000" is refused without filling the list.
    if (first < lo || last > hi)
      throw TFramesUsageError(what + " \"" + text + "\": values must lie within " + std::to_string(lo) + " to " +
                              std::to_string(hi));
    for (int v = first; v <= last; ++v) add(v);
  }
  return values;
}

FrameOptions ParseFrameArguments(const std::vector<std::string>& args) {
  FrameOptions options;
  std::vector<std::string> positional;
  bool hasSize = false, hasStyles = false, hasProgress = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help ends the reading at once, so missing or wrong arguments after it do not matter; a
    // mistake before it has already been raised.
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;
    }
    if (arg.rfind("--", 0) != 0) {
      positional.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) throw TFramesUsageError(arg + " needs a value");
    // The next word is taken as the value whatever it looks like, even if it begins with dashes. A
    // repeated option overwrites the earlier value.
    const std::string& value = args[++i];
    if (arg == "--size") {
      ReadSize(value, options);
      hasSize = true;
    } else if (arg == "--styles") {
      // Values 0 to 255 are accepted one by one, but "all" covers only 1 to 172. The usage text
      // repeats these numbers and must change with them.
      options.styles = ParseNumberList(value, 0, 255, 1, 172, "--styles");
      hasStyles = true;
    } else if (arg == "--progress") {
      options.progress = ParseNumberList(value, 0, 100, 0, 100, "--progress");
      hasProgress = true;
    } else if (arg == "--out") {
      options.outDir = value;
    } else if (arg == "--sheet") {
      options.sheetPath = value;
    } else {
      throw TFramesUsageError("unknown option " + arg);
    }
  }
  if (positional.size() != 2)
    throw TFramesUsageError("expected two pictures, OLD and NEW, but got " + std::to_string(positional.size()));
  options.oldPath = positional[0];
  options.newPath = positional[1];
  if (!hasSize) throw TFramesUsageError("--size is required");
  if (!hasStyles) throw TFramesUsageError("--styles is required");
  if (!hasProgress) throw TFramesUsageError("--progress is required");
  // There is no flag for --out, so an empty value counts as missing too.
  if (options.outDir.empty()) throw TFramesUsageError("--out is required");
  return options;
}

std::string FramesUsage() {
  return "usage: tarnix-frames OLD NEW --size WxH --styles LIST --progress LIST --out DIR [--sheet FILE]\n"
         "\n"
         "Shows the picture OLD on a black control of WxH pixels, prepares NEW as the slideshow does\n"
         "(fitted, centred, padded), and writes the screen for every chosen style at every chosen\n"
         "progress as DIR/style-NNN-pPPP.png.\n"
         "\n"
         "  LIST      numbers and ranges separated by commas, such as 1-57,101, or all\n"
         "            (styles: all is 1-172, values 0-255; progress: all is 0-100)\n"
         "  --sheet   also writes a contact sheet of every chosen style at the first chosen\n"
         "            progress, each labelled with its style number, as a PNG file\n";
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnix {

// A command line the frame-dump tool cannot act on; the text says what is wrong.
class TFramesUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one run of the frame-dump tool is asked to do.
struct FrameOptions {
  std::string oldPath, newPath;
  int32_t width = 0, height = 0;
  std::vector<int> styles;    // in the order given, each once
  std::vector<int> progress;  // in the order given, each once
  std::string outDir;
  std::string sheetPath;      // empty: no contact sheet
  bool help = false;
};

// Reads "N", "N-M" and "all" items separated by commas into distinct values within lo..hi;
// "all" stands for allLo..allHi. Raises TFramesUsageError naming `what` on a bad list.
std::vector<int> ParseNumberList(const std::string& text, int lo, int hi, int allLo, int allHi, const std::string& what);

// Reads the tool's command line (without the program name).
FrameOptions ParseFrameArguments(const std::vector<std::string>& args);

// The --help text.
std::string FramesUsage();

}  // namespace tarnix

#pragma once
#include <string>
#include <vector>

namespace tarnix {

// What the maker's command line asks for.
struct MakerArguments {
  bool help = false;
  std::string saver;  // a saver file to open; empty: a new one
};

// Reads the command line (without the program name); throws TMakerError for an unknown option or
// more than one saver.
MakerArguments ParseMakerArguments(const std::vector<std::string>& args);

// The --help text.
std::string MakerUsage();

}  // namespace tarnix

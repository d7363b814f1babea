#pragma once
#include <map>
#include <string>
#include <vector>

namespace tarnix {

// What a finished child process left behind.
struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` to its end, with the test's environment changed by `env` (an
// empty value removes the variable), its standard output and error captured through files in
// `scratchFolder`.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& env, const std::string& scratchFolder);

}  // namespace tarnix

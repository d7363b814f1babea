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

// Starts `program` with `arguments`, with the test's environment changed by `env` (an empty value
// removes the variable), its standard output and error captured through files in `scratchFolder`.
// Returns its process id.
int StartChild(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& env, const std::string& scratchFolder);
// Waits for a started child to end. With `seconds` >= 0 a child still running after that long is
// killed (exit code -1): a hang guard for children that wait on a display.
ChildResult WaitChild(int pid, const std::string& scratchFolder, int seconds = -1);
// Starts `program` and waits for its end.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& env, const std::string& scratchFolder);
// Blocks until the child catches SIGTERM, SIGINT and SIGHUP (its handlers are installed), or has
// ended.
void WaitUntilChildCatchesSignals(int pid);

}  // namespace tarnix

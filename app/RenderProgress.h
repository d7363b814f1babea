#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace tarnix {

// What a render tells while it runs: on a terminal one line, rewritten in place, with the frames
// done, the rate and the time left; anywhere else only the summary at the end. Time comes from
// `now` (seconds on any steady scale), so that tests can drive it.
class RenderProgress {
 public:
  RenderProgress(std::ostream& out, bool terminal, std::string target, int64_t frames,
                 std::function<double()> now);
  // After each frame written; `done` counts from 1.
  void Frame(int64_t done);
  // Ends the line in place, before anything else is said.
  void EndLine();
  // The summary line, once the output is complete; `stopped` when a signal ended the render early.
  void Finish(bool stopped);

 private:
  std::ostream& out_;
  bool terminal_;
  std::string target_;
  int64_t frames_;
  int64_t done_ = 0;
  std::function<double()> now_;
  double start_;
  double shown_ = -1;  // when the line was last written
};

}  // namespace tarnix

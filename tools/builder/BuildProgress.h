#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace tarnix {

// The builder's progress: on a terminal one line that is redrawn in place (what it does, files,
// megabytes, rate); elsewhere nothing, the caller printing only its summary.
class BuildProgress {
 public:
  // Seconds since any fixed moment.
  using Clock = std::function<double()>;

  BuildProgress(std::ostream& out, bool terminal, Clock clock);

  // `done` of `total` files of the step `what` are handled, `bytes` of input read since the start.
  // Redraws at most ten times a second, and always when a step is complete.
  void Update(const std::string& what, size_t done, size_t total, uint64_t bytes);
  // Clears the line, so that the summary or a warning stands on a line of its own.
  void Clear();
  // Seconds since the progress was made.
  double Elapsed() const;

 private:
  std::ostream& out_;
  bool terminal_;
  Clock clock_;
  double start_;
  double lastDraw_ = -1;
  bool drawn_ = false;
};

// "12.3 MB": a byte count in megabytes with one decimal.
std::string Megabytes(uint64_t bytes);

}  // namespace tarnix

/*
 * Draws the progress line by returning to column 0 and overwriting it, with the time taken from
 * the clock handed in.
 */
#include "tools/builder/BuildProgress.h"

#include <cstdio>

namespace tarnix {

// start_ calls clock_, so clock_ must stay declared before it in the class.
BuildProgress::BuildProgress(std::ostream& out, bool terminal, Clock clock)
    : out_(out), terminal_(terminal), clock_(std::move(clock)), start_(clock_()) {}

double BuildProgress::Elapsed() const { return clock_() - start_; }

void BuildProgress::Update(const std::string& what, size_t done, size_t total, uint64_t bytes) {
  if (!terminal_) return;
  const double now = clock_();
  // The initial -1 in lastDraw_ lets the first call through; done equal to total skips the time
  // limit.
  if (done < total && lastDraw_ >= 0 && now - lastDraw_ < 0.1) return;
  lastDraw_ = now;
  const double seconds = now - start_;
  std::string line = "\r" + what + " " + std::to_string(done) + "/" + std::to_string(total) + " files, " + Megabytes(bytes);
  // The rate is left out at zero seconds, which would divide by zero.
  if (seconds > 0) line += ", " + Megabytes(uint64_t(double(bytes) / seconds)) + "/s";
  out_ << line << "\x1b[K" << std::flush;  // erase what a longer earlier line left
  drawn_ = true;
}

void BuildProgress::Clear() {
  if (!drawn_) return;
  out_ << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
  return text;
}

}  // namespace tarnix

/*
 * Turns frame counts and a caller-supplied clock into a status line and a closing summary. The
 * clock is first read at construction, and rates are averages since then. The summary does not
 * break an open status line, so EndLine comes before Finish.
 */
#include "app/RenderProgress.h"

#include <cmath>
#include <cstdio>

namespace tarnix {

namespace {

// "1:05" or "1:02:05".
std::string Clock(double seconds) {
  // Rounded before it is split, so 59.6 seconds gives "1:00" and not "0:60".
  const long s = std::lround(std::max(seconds, 0.0));
  char text[32];
  if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

RenderProgress::RenderProgress(std::ostream& out, bool terminal, std::string target, int64_t frames,
                               std::function<double()> now)
    : out_(out), terminal_(terminal), target_(std::move(target)), frames_(frames), now_(std::move(now)),
      start_(now_()) {}

void RenderProgress::Frame(int64_t done) {
  // Kept off a terminal too, because the summary reports it.
  done_ = done;
  if (!terminal_) return;
  const double now = now_();
  // Twice a second is enough for a person and costs nothing beside the frames.
  if (shown_ >= 0 && now - shown_ < 0.5 && done < frames_) return;
  shown_ = now;
  const double elapsed = now - start_;
  const double rate = elapsed > 0 ? double(done) / elapsed : 0;
  char line[160];
  // The trailing spaces cover the end of a longer previous line. 50 of 200 frames in 10 seconds
  // give 5.0 frames/s and "0:30" left.
  std::snprintf(line, sizeof line, "\rrendering: frame %lld of %lld (%d%%), %.1f frames/s, %s left   ",
                (long long)done, (long long)frames_, int(done * 100 / std::max<int64_t>(frames_, 1)), rate,
                rate > 0 ? Clock(double(frames_ - done) / rate).c_str() : "?");
  out_ << line << std::flush;
}

void RenderProgress::EndLine() {
  // A negative shown_ means no line is open: a second call writes nothing, and the next Frame
  // draws at once.
  if (shown_ >= 0) out_ << "\n";
  shown_ = -1;
}

void RenderProgress::Finish(bool stopped) {
  const double elapsed = now_() - start_;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.1f", elapsed > 0 ? double(done_) / elapsed : 0.0);
  out_ << "tarnix: " << (stopped ? "stopped after " : "rendered ") << done_ << " of " << frames_ << " frames into "
       << target_ << " in " << Clock(elapsed) << " (" << rate << " frames/s)\n"
       << std::flush;
}

}  // namespace tarnix

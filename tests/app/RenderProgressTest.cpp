/*
 * Drives the progress reporter with a hand-set clock and a string stream, so the rates and times
 * it prints can be compared exactly without waiting.
 */
#include "app/RenderProgress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnix {
namespace {

TEST(RenderProgress, WithoutATerminalOnlyTheSummary) {
  std::ostringstream out;
  double now = 100;
  RenderProgress progress(out, false, "show.webm", 50, [&] { return now; });
  for (int k = 1; k <= 50; ++k) {
    now += 0.1;
    progress.Frame(k);
  }
  progress.EndLine();
  EXPECT_EQ(out.str(), "");
  progress.Finish(false);
  // Time counts from construction at 100, not from zero: 50 steps of 0.1 make 5 seconds, and 50 /
  // 5 gives 10.0 frames/s.
  EXPECT_EQ(out.str(), "tarnix: rendered 50 of 50 frames into show.webm in 0:05 (10.0 frames/s)\n");
}

TEST(RenderProgress, OnATerminalOneLineInPlaceWithRateAndTimeLeft) {
  std::ostringstream out;
  double now = 0;
  RenderProgress progress(out, true, "frames/", 1000, [&] { return now; });
  now = 1;
  progress.Frame(4);  // the first frame always shows
  // 996 frames remain at 4 a second: 249 seconds, or 4:09; 4 of 1000 is 0.4%, shown as 0%.
  EXPECT_EQ(out.str(), "\rrendering: frame 4 of 1000 (0%), 4.0 frames/s, 4:09 left   ");
  out.str("");
  now = 1.2;
  progress.Frame(5);  // not yet half a second later
  EXPECT_EQ(out.str(), "");
  now = 100;
  progress.Frame(500);
  EXPECT_EQ(out.str(), "\rrendering: frame 500 of 1000 (50%), 5.0 frames/s, 1:40 left   ");
  out.str("");
  now = 100.1;
  progress.Frame(1000);  // the last frame always shows
  EXPECT_NE(out.str().find("frame 1000 of 1000 (100%)"), std::string::npos) << out.str();
  out.str("");
  progress.EndLine();
  EXPECT_EQ(out.str(), "\n");
  out.str("");
  progress.Finish(true);
  // 1000 frames in 100.1 seconds is 9.99 a second, shown as 10.0.
  EXPECT_EQ(out.str(), "tarnix: stopped after 1000 of 1000 frames into frames/ in 1:40 (10.0 frames/s)\n");
}

}  // namespace
}  // namespace tarnix

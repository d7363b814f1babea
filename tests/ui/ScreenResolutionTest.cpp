#include "toolkit/ui/sdl/ScreenResolution.h"

#include <gtest/gtest.h>

namespace tarnix {
namespace {

TEST(ScreenResolution, DesktopChoiceFirstThenTheMonitorThenNinetySix) {
  struct Case {
    const char* resources;
    std::optional<double> monitor;
    int32_t expected;
  };
  const Case cases[] = {
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 110.0, 192},  // the desktop's scale wins
      {"Xft.dpi:\t144.5", std::nullopt, 145},
      {"", 163.2, 163},                       // a 27-inch 4K monitor
      {"Xft.dpi:\tlarge\n", 120.0, 120},      // not a number: the monitor's
      {"Xft.dpi:\t5000\n", std::nullopt, 96}, // no screen has that
      {"", 304.8, 96},                        // a set that reports 160 by 90 mm for 1920 pixels
      {"", 0.0, 96},
      {"Xcursor.size:\t24\n", std::nullopt, 96},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenResolution(c.resources, c.monitor), c.expected) << c.resources;
}

}  // namespace
}  // namespace tarnix

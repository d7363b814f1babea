// The SDL display on an X server with two monitors side by side of different sizes: the monitor
// list, and windows on each monitor and across both.
#include "tests/fixtures/DummyXorgServer.h"
#include "tests/sdl/SdlFixture.h"

namespace tarnix {
namespace {

constexpr TColor kGreen = 0x00FF00;

class SdlTwoMonitorTest : public SdlFixture {
 protected:
  static constexpr Rect kLeft{0, 0, 640, 480}, kRight{640, 0, 1152, 384};

  std::string StartServer() override {
    return DummyXorgServer::TryStart({{RectWidth(kLeft), RectHeight(kLeft)}, {RectWidth(kRight), RectHeight(kRight)}},
                                     server);
  }
};

TEST_F(SdlTwoMonitorTest, MonitorsAreTheTwoOutputsPrimaryFirst) {
  EXPECT_EQ(display->Monitors(), (std::vector<Rect>{kLeft, kRight}));
}

// A window of either monitor's bounds becomes full-screen on that monitor; the span window of the
// show (as wide as both, as high as the primary one) stays a plain window across them.
TEST_F(SdlTwoMonitorTest, WindowsCoverEachMonitorAndBothTogether) {
  for (const Rect& bounds : {kLeft, kRight, Rect{0, 0, kRight.Right, kLeft.Bottom}}) {
    auto w = display->CreateTopWindow({bounds, true, ""});
    w->Show();
    PaintAll(*w, kGreen);
    ASSERT_TRUE(PumpUntil([&] { return w->Bounds() == bounds; })) << w->Bounds().Left << "," << w->Bounds().Right;
    PaintAll(*w, kGreen);
    x->Flush();
    EXPECT_EQ(x->Pixel(bounds.Left, bounds.Top), kGreen) << bounds.Left;
    EXPECT_EQ(x->Pixel(bounds.Right - 1, bounds.Bottom - 1), kGreen) << bounds.Left;
    w->Hide();
    x->Flush();
    EXPECT_NE(x->Pixel(bounds.Right - 1, bounds.Bottom - 1), kGreen) << bounds.Left;
  }
}

}  // namespace
}  // namespace tarnix

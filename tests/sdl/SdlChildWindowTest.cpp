#include <atomic>
#include <thread>

#include "tests/sdl/SdlFixture.h"

namespace tarnix {
namespace {

constexpr TColor kGreen = 0x00FF00;

using SdlChildWindowTest = SdlFixture;

TEST_F(SdlChildWindowTest, ShowsInsideAHostThatTakesButtonPressesAndFollowsIt) {
  const uint64_t host = x->CreateHost({50, 40, 350, 240});
  auto w = display->CreateChildWindow(host);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->NativeId(), host) << "SDL must draw into a child of the host, not into the host";
  EXPECT_TRUE(w->Showing());
  EXPECT_EQ(w->ClientWidth(), 300);
  EXPECT_EQ(w->Bounds(), (Rect{50, 40, 350, 240}));
  PaintAll(*w, kGreen);
  x->Flush();
  EXPECT_EQ(x->Pixel(50, 40), kGreen);
  EXPECT_EQ(x->Pixel(349, 239), kGreen);

  x->Resize(host, 200, 100);
  EXPECT_TRUE(PumpUntil([&] { return w->ClientWidth() == 200 && w->ClientHeight() == 100; }));
  EXPECT_EQ(w->Bounds(), (Rect{50, 40, 250, 140}));

  int closeRequests = 0;
  w->OnCloseRequest = [&] { ++closeRequests; };
  x->Destroy(host);
  EXPECT_TRUE(PumpUntil([&] { return closeRequests == 1; }));
  // Painting into and destroying a window whose host is gone raises X errors; they end nothing,
  // and nothing is said of them: the host going away is ordinary.
  testing::internal::CaptureStderr();
  PaintAll(*w, kGreen);
  w.reset();
  auto after = display->CreateTopWindow({{0, 0, 10, 10}, true, ""});
  EXPECT_NE(after->NativeId(), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SdlChildWindowTest, RepaintsWhatTheServerClearedInsideTheHost) {
  const uint64_t host = x->CreateHost({50, 40, 350, 240});
  auto w = display->CreateChildWindow(host);
  ASSERT_NE(w, nullptr);
  PaintAll(*w, kGreen);
  x->ExposeWindow(w->NativeId());  // cleared to black, as when a window over it goes away
  EXPECT_TRUE(PumpUntil([&] { return x->Pixel(100, 100) == kGreen; }));
}

// With only a window inside a host, the loop's wait must still end on a call from another thread:
// without a timer, nothing else would end it.
TEST_F(SdlChildWindowTest, CallsFromOtherThreadsEndTheWaitWithOnlyAWindowInsideAHost) {
  auto w = display->CreateChildWindow(x->CreateHost({0, 0, 100, 100}));
  ASSERT_NE(w, nullptr);
  std::atomic<int> served{0};
  std::thread other([&] {
    for (int i = 0; i < 20; ++i) loop.Synchronize([&] { ++served; });
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    loop.ProcessMessages();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (served == 20 || left.count() <= 0) break;
    loop.WaitMessage(uint32_t(left.count()));
  }
  const bool allServed = served == 20;
  // A stuck caller is served before the join, to report the failure rather than hang.
  while (served < 20) loop.ProcessMessages();
  other.join();
  EXPECT_TRUE(allServed);
}

TEST_F(SdlChildWindowTest, TheRootWindowIsAHostToo) {
  auto w = display->CreateChildWindow(x->Root());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ClientWidth(), kScreenWidth);
  EXPECT_EQ(w->ClientHeight(), kScreenHeight);
  PaintAll(*w, kGreen);
  x->Flush();
  EXPECT_EQ(x->Pixel(0, 0), kGreen);
  EXPECT_EQ(x->Pixel(kScreenWidth - 1, kScreenHeight - 1), kGreen);
}

TEST_F(SdlChildWindowTest, AHostThatDoesNotExistGivesNoWindowAndNoEnd) {
  EXPECT_EQ(display->CreateChildWindow(0x7ffff01), nullptr);
  EXPECT_EQ(display->CreateChildWindow(0), nullptr);
  display->ActivateWindow(0x7ffff01);
  auto w = display->CreateTopWindow({{0, 0, 10, 10}, true, ""});
  EXPECT_NE(w->NativeId(), 0u);
}

}  // namespace
}  // namespace tarnix

/*
 * Checks how the SDL display deals with the desktop around it: cursor count, text resolution,
 * screen saver flag and active window. What the display does is read back from SDL or through the
 * fixture's second X connection, and what other programs do is staged on that connection and read
 * back from the display.
 */
#include <SDL.h>

#include "tests/sdl/SdlFixture.h"
#include "toolkit/gfx/Text.h"

namespace tarnix {
namespace {

using SdlDesktopTest = SdlFixture;

TEST_F(SdlDesktopTest, CursorIsShownWhileTheCountIsNotNegative) {
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  const struct {
    bool Show;
    int32_t Count;
    int Visible;
  } steps[] = {{false, -1, SDL_DISABLE}, {false, -2, SDL_DISABLE}, {true, -1, SDL_DISABLE},
               {true, 0, SDL_ENABLE},    {true, 1, SDL_ENABLE},    {false, 0, SDL_ENABLE}};
  // Two hides take the count from 0 to -2, so the first show only reaches -1 and the cursor stays
  // hidden; the second reaches 0 and brings it back.
  for (const auto& s : steps) {
    EXPECT_EQ(display->ShowCursor(s.Show), s.Count);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), s.Visible) << s.Count;
  }
}

// Points become pixels at the desktop's resolution, "Xft.dpi", when it sets one.
TEST_F(SdlDesktopTest, TextTakesTheDesktopsResolution) {
  const int32_t screen = TextResolution();
  EXPECT_GE(screen, 72);
  EXPECT_LE(screen, 300);
  x->SetResources("Xft.antialias:\t1\nXft.dpi:\t192\n");
  // The old display goes before its successor opens, and only the new one is expected to know the
  // changed resource.
  display.reset();
  display = OpenSdlDisplay(loop);
  EXPECT_EQ(TextResolution(), 192);
  x->SetResources("");
  display.reset();
  display = OpenSdlDisplay(loop);
  EXPECT_EQ(TextResolution(), screen);
  // The resolution is set through a free function and not held by the display, so it is left at a
  // fixed value.
  SetTextResolution(96);
}

TEST_F(SdlDesktopTest, TheSaverFlagHoldsOffTheDesktopsOwnSaver) {
  EXPECT_FALSE(display->ScreenSaverRunning());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "opening the display alone must not hold off the desktop's saver";
  display->SetScreenSaverRunning(true);
  EXPECT_TRUE(display->ScreenSaverRunning());
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  display->SetScreenSaverRunning(false);
  EXPECT_FALSE(display->ScreenSaverRunning());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlDesktopTest, ForegroundWindowIsTheRootsActiveWindow) {
  EXPECT_EQ(display->ForegroundWindow(), 0u);
  const uint64_t other = x->CreateHost({0, 0, 50, 50});
  x->SetActiveWindow(other);
  EXPECT_EQ(display->ForegroundWindow(), other);
}

TEST_F(SdlDesktopTest, ActivationTakesTheFocusWithoutAWindowManager) {
  const uint64_t other = x->CreateHost({0, 0, 50, 50});
  display->ActivateWindow(other);
  EXPECT_EQ(x->FocusWindow(), other);
}

TEST_F(SdlDesktopTest, ActivationIsAskedOfTheWindowManager) {
  const uint64_t other = x->CreateHost({0, 0, 50, 50});
  // This must precede the activation, which takes the focus itself when no manager has announced
  // itself.
  x->ClaimWindowManager();
  display->ActivateWindow(other);
  long source = 0;
  EXPECT_EQ(x->NextActivationRequest(source), other);
  // In the window manager hints, source 2 marks a request made on the user's direct behalf, as a
  // pager makes it.
  EXPECT_EQ(source, 2);
  EXPECT_NE(x->FocusWindow(), other);
}

}  // namespace
}  // namespace tarnix

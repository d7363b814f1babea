/*
 * Checks how a headless window gathers invalid rectangles, repaints them through its paint
 * callback and a child control, and passes posted input to the message hook, the window and the
 * control. The fixture gives each test a fresh 40 by 30 window with one red control, and both
 * painters append to one shared log, so its order is the painting order. Painting is driven by
 * Update or ProcessMessages. Tests about later repaints call Update first, which uses up the area
 * that is invalid from the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/gfx/Canvas.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/GraphicControl.h"
#include "toolkit/ui/headless/HeadlessWindow.h"

namespace tarnix {
namespace {

TColor PixelAt(const Bitmap& b, int32_t x, int32_t y) {
  // A row holds three bytes per pixel in blue, green, red order, so x is scaled by 3 and the bytes
  // are read backwards to build the colour.
  const uint8_t* p = b.Row(y) + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

// A control that fills itself with its colour and records what happens to it.
class SolidControl : public GraphicControl {
 public:
  SolidControl(EventLoop& loop, std::vector<std::string>& log) : GraphicControl(loop), log_(log) {}
  std::function<void()> DuringPaint;

 protected:
  void PaintMessage(Bitmap& surface) override {
    log_.push_back("paint");
    FillRect(surface, BoundsRect(), Color());
    // Runs after the fill but still inside the paint, which lets a test call back into the window
    // at that moment.
    if (DuringPaint) DuringPaint();
  }
  void MouseEnter() override { log_.push_back("enter"); }
  void MouseLeave() override { log_.push_back("leave"); }

 private:
  std::vector<std::string>& log_;
};

// Member order matters: each member is built from those above it, and destruction runs in reverse,
// so the control goes before the log and loop it refers to.
struct WindowTest : ::testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
  HeadlessWindow window{loop, 40, 30};
  std::vector<std::string> log;
  SolidControl control{loop, log};

  void SetUp() override {
    window.SetOnPaint([this](Bitmap& surface, const Rect& area) {
      log.push_back("window");
      FillRect(surface, window.ClientRect(), RGB(0, 0, 255));
    });
    control.SetColor(RGB(255, 0, 0));
    // Position and size, not edges: the control covers 10 up to but not including 20 on both axes.
    control.SetBounds(10, 10, 10, 10);
    control.SetParent(&window);
  }
};

TEST_F(WindowTest, FirstPaintCoversTheWindowThenItsControls) {
  loop.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"window", "paint"}));
  EXPECT_EQ(window.PresentCount(), 1);
  EXPECT_EQ(PixelAt(window.Surface(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(window.Surface(), 15, 15), RGB(255, 0, 0));
  loop.ProcessMessages();
  EXPECT_EQ(window.PresentCount(), 1);  // nothing invalid, nothing painted
}

TEST_F(WindowTest, APaintChangesOnlyTheInvalidArea) {
  window.Update();
  control.SetColor(RGB(0, 255, 0));  // invalidates the control's rectangle only
  FillRect(window.Surface(), {0, 0, 5, 5}, RGB(9, 9, 9));  // stands in for stale content outside it
  log.clear();
  window.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"window", "paint"}));
  EXPECT_EQ(window.LastPresented(), (Rect{10, 10, 20, 20}));
  EXPECT_EQ(PixelAt(window.Surface(), 12, 12), RGB(0, 255, 0));
  // The window callback fills the whole client area blue, so this pixel keeps its grey only if
  // drawing is clipped to the invalid rectangle.
  EXPECT_EQ(PixelAt(window.Surface(), 2, 2), RGB(9, 9, 9));
}

TEST_F(WindowTest, InvalidationIsClippedToTheClientAreaAndAccumulates) {
  window.Update();
  window.Invalidate({-5, -5, 3, 2});
  window.Invalidate({30, 20, 100, 100});
  // The first rectangle is cut to {0, 0, 3, 2} and the second to {30, 20, 40, 30}; the bounds of
  // the two are the whole client area.
  EXPECT_EQ(window.InvalidArea(), (Rect{0, 0, 40, 30}));
  window.Update();
  // Lies wholly outside the 40 by 30 client area, so nothing is left of it after clipping.
  window.Invalidate({50, 50, 60, 60});
  EXPECT_TRUE(IsRectEmpty(window.InvalidArea()));
}

TEST_F(WindowTest, SeparateInvalidRectanglesArePaintedWithoutWhatLiesBetween) {
  window.Update();
  control.SetColor(RGB(0, 255, 0));
  window.Update();
  FillRect(window.Surface(), window.ClientRect(), RGB(9, 9, 9));  // stale content everywhere
  // The two rectangles touch opposite corners of the control: this one reaches its pixels 10 and
  // 11, the next its pixels 18 and 19.
  window.Invalidate({0, 0, 12, 12});
  window.Invalidate({18, 18, 25, 25});
  EXPECT_EQ(window.InvalidArea(), (Rect{0, 0, 25, 25}));
  window.Update();
  EXPECT_EQ(window.LastPresented(), (Rect{0, 0, 25, 25}));
  EXPECT_EQ(PixelAt(window.Surface(), 11, 11), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(window.Surface(), 18, 18), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(window.Surface(), 15, 15), RGB(9, 9, 9));  // inside the bounds, not invalid
  // Inside the first rectangle but outside the control, so the window's own blue shows.
  EXPECT_EQ(PixelAt(window.Surface(), 5, 5), RGB(0, 0, 255));
}

TEST_F(WindowTest, APaintStartedInsideAPaintWaitsForTheNextOne) {
  window.Update();
  control.DuringPaint = [&] {
    window.InvalidateAll();
    window.Update();  // ignored: the outer paint is still composing
  };
  control.Invalidate();
  log.clear();
  window.Update();
  // One entry from each painter shows that the nested Update drew nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"window", "paint"}));
  control.DuringPaint = nullptr;
  window.Update();
  // The area invalidated during the paint was kept for this Update instead of being cleared
  // together with the area then being painted.
  EXPECT_EQ(window.LastPresented(), window.ClientRect());
}

TEST_F(WindowTest, ClientAlignedControlFollowsTheWindowSize) {
  control.SetAlign(TAlign::alClient);
  // The alignment takes effect at once, with no message processing in between.
  EXPECT_EQ(control.BoundsRect(), (Rect{0, 0, 40, 30}));
  window.SetClientSize(64, 48);
  EXPECT_EQ(control.BoundsRect(), (Rect{0, 0, 64, 48}));
  EXPECT_EQ(window.InvalidArea(), (Rect{0, 0, 64, 48}));
}

TEST_F(WindowTest, TheHookSeesInputFirstAndCanStopIt) {
  std::vector<std::string> seen;
  window.SetOnInput([&](const InputEvent& e) { seen.push_back("window " + std::to_string(e.Key)); });
  loop.SetMessageHook([&](Window& w, const InputEvent& e, bool& handled) {
    EXPECT_EQ(&w, &window);
    seen.push_back("hook " + std::to_string(e.Key));
    // Key 65 is left unhandled and goes on to the window; Escape is marked handled, so the
    // window's callback never records 27.
    handled = e.Key == kKeyEscape;
  });
  loop.PostInput(window, {InputKind::KeyDown, 0, 0, MouseButton::None, 65});
  loop.PostInput(window, {InputKind::KeyDown, 0, 0, MouseButton::None, kKeyEscape});
  loop.ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"hook 65", "window 65", "hook 27"}));
}

TEST_F(WindowTest, InputForAClosedWindowIsDropped) {
  int seen = 0;
  auto other = std::make_unique<HeadlessWindow>(loop, 5, 5);
  loop.SetMessageHook([&](Window&, const InputEvent&, bool&) { ++seen; });
  // The window is destroyed while its message is still queued. The hook counts whatever reaches
  // it, so zero means the message was dropped even before the hook.
  loop.PostInput(*other, {InputKind::KeyDown});
  other.reset();
  loop.ProcessMessages();
  EXPECT_EQ(seen, 0);
}

// An exit seen by the hook closes windows, the message's own among them (a cover window that had
// the focus): the closed window gets neither that message nor the next.
TEST_F(WindowTest, AWindowTheHookClosesGetsNoFurtherInput) {
  int hooked = 0, dispatched = 0;
  auto other = std::make_unique<HeadlessWindow>(loop, 5, 5);
  other->SetOnInput([&](const InputEvent&) { ++dispatched; });
  loop.SetMessageHook([&](Window&, const InputEvent&, bool&) {
    ++hooked;
    // Destroys the window whose message is being hooked, so the loop must not use it once the hook
    // returns. The second message then finds its window gone and does not reach the hook, which
    // keeps the count at 1.
    other.reset();
  });
  loop.PostInput(*other, {InputKind::KeyDown});
  loop.PostInput(*other, {InputKind::KeyDown});
  loop.ProcessMessages();
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(dispatched, 0);
}

TEST_F(WindowTest, MouseEntersLeavesAndClicksTheControl) {
  int clicks = 0;
  std::vector<std::string> downs;
  control.OnClick = [&](GraphicControl&) { ++clicks; };
  // Coordinates arrive relative to the control: a press at 12, 13 in the window, less the
  // control's origin 10, 10, is 2, 3.
  control.OnMouseDown = [&](GraphicControl&, MouseButton, int32_t x, int32_t y) {
    downs.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  log.clear();
  loop.PostInput(window, {InputKind::MouseMove, 2, 2});
  loop.PostInput(window, {InputKind::MouseMove, 12, 13});
  loop.PostInput(window, {InputKind::MouseDown, 12, 13, MouseButton::Left});
  // Released at another point than the press but still inside the control, which counts as a
  // click.
  loop.PostInput(window, {InputKind::MouseUp, 14, 14, MouseButton::Left});
  loop.PostInput(window, {InputKind::MouseMove, 30, 2});
  loop.ProcessMessages();
  // The window has not been painted yet, so processing messages may log paints too; only the mouse
  // entries matter here.
  std::erase_if(log, [](const std::string& s) { return s != "enter" && s != "leave"; });
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(downs, (std::vector<std::string>{"2,3"}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tarnix

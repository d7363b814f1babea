/*
 * Feeds fake device input through the X server and checks the events the toolkit delivers to a
 * window. Input goes out on the fixture's own X connection, returns through SDL and the event
 * loop, passes the message hook and ends in the window's input handler, which records it. The last
 * test covers the loop's other source of work, calls from a second thread.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "tests/sdl/SdlFixture.h"

namespace tarnix {

// Found by argument-dependent lookup, so outside the anonymous namespace.
bool operator==(const InputEvent& a, const InputEvent& b) {
  return a.Kind == b.Kind && a.X == b.X && a.Y == b.Y && a.Button == b.Button && a.Key == b.Key &&
         a.WheelDelta == b.WheelDelta;
}

void PrintTo(const InputEvent& e, std::ostream* os) {
  *os << "{kind " << int(e.Kind) << " at " << e.X << "," << e.Y << " button " << int(e.Button) << " key " << e.Key
      << " wheel " << e.WheelDelta << "}";
}

namespace {

using SdlInputTest = SdlFixture;

TEST_F(SdlInputTest, KeysAndMouseArriveAsInputEventsOfTheirWindow) {
  auto w = display->CreateTopWindow({{0, 0, 400, 300}, true, ""});
  std::vector<InputEvent> seen;
  int hooked = 0;
  // The hook leaves its bool argument alone, so the events still go on to the window's handler.
  loop.SetMessageHook([&](Window& target, const InputEvent&, bool&) { hooked += &target == w.get(); });
  w->SetOnInput([&](const InputEvent& e) { seen.push_back(e); });
  w->Show();
  // The server sends keys to the focused window, so keys faked before the focus arrives would be
  // lost to this one.
  ASSERT_TRUE(PumpUntil([&] { return x->FocusWindow() == w->NativeId(); }));
  x->MoveMouse(10, 20);
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
  seen.clear();

  struct Key {
    const char* Sym;
    int32_t Code;
  };
  // X key names on the left, Windows virtual-key codes on the right: letters have their upper-case
  // code, and Shift_L and Control_R the code shared by both sides.
  const Key keys[] = {{"Escape", 27}, {"Return", 13}, {"space", 32}, {"a", 65},      {"z", 90},
                      {"0", 48},      {"9", 57},      {"F1", 112},   {"F12", 123},   {"Shift_L", 16},
                      {"Control_R", 17}, {"Alt_L", 18}, {"Left", 37}, {"Down", 40}, {"Tab", 9}};
  std::vector<InputEvent> expected;
  for (const Key& k : keys) {
    x->Key(k.Sym, true);
    x->Key(k.Sym, false);
    expected.push_back({InputKind::KeyDown, 0, 0, MouseButton::None, k.Code});
    expected.push_back({InputKind::KeyUp, 0, 0, MouseButton::None, k.Code});
  }
  x->MoveMouse(30, 40);
  expected.push_back({InputKind::MouseMove, 30, 40});
  // X numbers the buttons left 1, middle 2, right 3.
  for (auto [button, kind] : {std::pair{1u, MouseButton::Left}, {3u, MouseButton::Right}, {2u, MouseButton::Middle}}) {
    x->Button(button, true);
    x->Button(button, false);
    expected.push_back({InputKind::MouseDown, 30, 40, kind});
    expected.push_back({InputKind::MouseUp, 30, 40, kind});
  }
  x->Button(4, true);  // the wheel turned away from the user
  x->Button(4, false);
  // X reports a wheel step as a press and release of button 4; together they must give a single
  // event.
  expected.push_back({InputKind::MouseWheel, 30, 40, MouseButton::None, 0, 120});
  ASSERT_TRUE(PumpUntil([&] { return seen.size() >= expected.size(); })) << seen.size();
  EXPECT_EQ(seen, expected);
  // The hook also counted the first mouse move, which was cleared from the list: 38 events seen
  // here, 39 hooked.
  EXPECT_EQ(hooked, int(seen.size()) + 1);
}

TEST_F(SdlInputTest, KeysWithoutACodeOfTheirOwnStillArriveAsSomeKey) {
  auto w = display->CreateTopWindow({{0, 0, 100, 100}, true, ""});
  std::vector<int32_t> keys;
  w->SetOnInput([&](const InputEvent& e) {
    if (e.Kind == InputKind::KeyDown) keys.push_back(e.Key);
  });
  w->Show();
  ASSERT_TRUE(PumpUntil([&] { return x->FocusWindow() == w->NativeId(); }));
  for (const char* sym : {"XF86Calculator", "XF86Mail"}) {
    keys.clear();
    // A keyboard map without this key fails here, rather than as a timeout below.
    ASSERT_TRUE(x->Key(sym, true)) << sym;
    x->Key(sym, false);
    ASSERT_TRUE(PumpUntil([&] { return !keys.empty(); })) << sym;
    EXPECT_NE(keys[0], 0) << sym;
    EXPECT_NE(keys[0], kKeyEscape) << sym;
  }
}

TEST_F(SdlInputTest, CallsFromOtherThreadsEndTheWaitForEvents) {
  auto w = display->CreateTopWindow({{0, 0, 100, 100}, true, ""});
  w->Show();
  std::atomic<int> served{0};
  std::thread other([&] {
    for (int i = 0; i < 20; ++i) loop.Synchronize([&] { ++served; });
  });
  loop.RunUntil([&] { return served == 20; });
  // The join comes after the last call is served, because a caller waits in Synchronize for this
  // thread to run its function.
  other.join();
  EXPECT_EQ(served, 20);
}

}  // namespace
}  // namespace tarnix

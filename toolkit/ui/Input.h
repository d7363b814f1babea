#pragma once
#include <cstdint>

namespace tarnix {

enum class InputKind : uint8_t { MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp };
enum class MouseButton : uint8_t { None, Left, Right, Middle };

// Key codes follow the virtual-key numbering the settings and handlers compare against.
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyRight = 39;

// One input message of a window. Positions are in the window's client coordinates.
struct InputEvent {
  InputKind Kind = InputKind::MouseMove;
  int32_t X = 0, Y = 0;
  MouseButton Button = MouseButton::None;
  int32_t Key = 0;
  int32_t WheelDelta = 0;
};

}  // namespace tarnix

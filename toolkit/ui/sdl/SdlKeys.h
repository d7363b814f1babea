#pragma once
#include <SDL_keycode.h>

#include <cstdint>

namespace tarnix {

// The virtual-key code (Esc 27, Enter 13, letters 65-90, F1 112, ...) of an SDL key. A key without
// a code of its own gets kKeyOther, so every key press still reaches the handlers as some key.
constexpr int32_t kKeyOther = 255;
int32_t VirtualKeyOf(SDL_Keycode key);

}  // namespace tarnix

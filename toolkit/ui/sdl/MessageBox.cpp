#include "toolkit/ui/MessageBox.h"

#include <SDL.h>

#include <cstdlib>

namespace tarnix {

bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool ShowErrorMessage(const std::string& title, const std::string& text) {
  if (!DisplayAvailable()) return false;
  // SDL shows this box without SDL_Init, so it works before any window of ours exists.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnix {

// The dots per inch at which text is sized on a screen: the desktop's own choice, "Xft.dpi" of
// the X resources (`resources` is their text, as the server keeps it), where it is set; else the
// monitor's, from its physical size (`monitorDpi`); else 96. A value no screen has (a monitor that
// reports a made-up size, say) counts as unknown.
int32_t ScreenResolution(std::string_view resources, std::optional<double> monitorDpi);

}  // namespace tarnix

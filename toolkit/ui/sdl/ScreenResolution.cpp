#include "toolkit/ui/sdl/ScreenResolution.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tarnix {

namespace {

std::optional<double> Plausible(std::optional<double> dpi, double low, double high) {
  if (dpi && std::isfinite(*dpi) && *dpi >= low && *dpi <= high) return dpi;
  return std::nullopt;
}

// The value of "Xft.dpi" in the resources' lines ("Xft.dpi:\t192").
std::optional<double> XftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  for (size_t start = 0; start < resources.size();) {
    size_t end = resources.find('\n', start);
    if (end == std::string_view::npos) end = resources.size();
    const std::string_view line = resources.substr(start, end - start);
    if (line.starts_with(kName)) {
      const std::string value(line.substr(kName.size()));
      char* stop = nullptr;
      const double dpi = std::strtod(value.c_str(), &stop);
      if (stop != value.c_str()) return dpi;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

int32_t ScreenResolution(std::string_view resources, std::optional<double> monitorDpi) {
  // A desktop may scale text a long way; monitors that report sizes outside ordinary screens
  // (television sets giving their aspect ratio in centimetres) are not believed.
  if (const auto dpi = Plausible(XftDpi(resources), 48, 480)) return int32_t(std::lround(*dpi));
  if (const auto dpi = Plausible(monitorDpi, 72, 300)) return int32_t(std::lround(*dpi));
  return 96;
}

}  // namespace tarnix

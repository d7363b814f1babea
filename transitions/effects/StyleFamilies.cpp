/*
 * Groups the style numbers into named families for display and finds the label for a style, using
 * a list built once and the shared effect table.
 */
#include "transitions/effects/StyleFamilies.h"

#include <numeric>

#include "transitions/effects/EffectTable.h"

namespace tarnix {
namespace {

std::vector<int> Range(int first, int last) {
  // Both ends count, so Range(60, 64) holds five styles; last must not be below first - 1, or the
  // size wraps.
  std::vector<int> styles(size_t(last - first + 1));
  std::iota(styles.begin(), styles.end(), first);
  return styles;
}

// Appends the parts in the order given without sorting, so callers must pass them ascending and
// without overlap.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> styles;
  for (const std::vector<int>& part : parts) styles.insert(styles.end(), part.begin(), part.end());
  return styles;
}

}  // namespace

std::span<const StyleFamily> StyleFamilies() {
  // Built on the first call and kept, so the returned span stays valid afterwards.
  static const std::vector<StyleFamily> families = {
      {"Expanding, sliding and revealing rectangles", Range(1, 57)},
      {"Curves and ellipses", Join({{58, 59, 69, 70}, Range(80, 85)})},
      {"Bars", Join({Range(60, 64), Range(71, 75)})},
      {"Uneven shreds", Join({Range(65, 68), Range(76, 79), Range(100, 109)})},
      {"Criss-cross", Range(86, 99)},
      {"Diagonals, sweeps and starburst", Range(110, 116)},
      {"Triangles, fade, pivots and speckles", Range(117, 127)},
      {"Squares, blinds and bands", Join({{128}, Range(137, 142), Range(146, 149)})},
      {"Pushes", Range(129, 136)},
      {"Shreds of shapes", {143, 153, 164}},
      {"Sweeps and rotations", Join({{144, 145}, Range(150, 152)})},
      {"Polygons", Join({Range(154, 163), Range(165, 167)})},
      {"Pixels and colours", Range(168, 172)},
  };
  return families;
}

const char* DrawnLabel(int style) {
  if (style < 1 || style > 172) return "";
  // Style 116 reads entry 116, but 117 reads 118; 127 and 128 both read 128.
  return EffectTable[size_t(style >= 117 && style <= 127 ? style + 1 : style)].Name;
}

}  // namespace tarnix

#pragma once
#include <span>
#include <string>
#include <vector>

namespace tarnix {

// The 172 styles grouped by what they draw, for people choosing among them.
struct StyleFamily {
  const char* Name;
  std::vector<int> Styles;  // ascending
};

// Every style 1..172 in exactly one family, the families in the order of their first style.
std::span<const StyleFamily> StyleFamilies();

// A label that describes what style `style` (1..172) draws. The table's labels stay as the
// numbering was published; from 117 to 127 they run one behind the drawing (the built-in drawing
// has no anticlockwise starburst), so those styles take the next style's label.
const char* DrawnLabel(int style);

}  // namespace tarnix

#include "library/NaturalOrder.h"

namespace tarnix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// <0, 0 or >0 by the natural rules alone (no byte-order tie break).
int NaturalCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Compare numbers of any length without converting them: skip leading zeros, then the
      // longer run is larger, then the first differing digit decides.
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t endA = i, endB = j;
      while (endA < a.size() && IsDigit(a[endA])) ++endA;
      while (endB < b.size() && IsDigit(b[endB])) ++endB;
      if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
      for (; i < endA; ++i, ++j)
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
      continue;
    }
    const unsigned char ca = static_cast<unsigned char>(Fold(a[i]));
    const unsigned char cb = static_cast<unsigned char>(Fold(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i, ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  const int order = NaturalCompare(a, b);
  return order != 0 ? order < 0 : a < b;
}

bool NaturalPathLess(std::string_view a, std::string_view b) {
  while (true) {
    const size_t slashA = a.find('/'), slashB = b.find('/');
    const std::string_view partA = a.substr(0, slashA), partB = b.substr(0, slashB);
    if (partA != partB) return NaturalLess(partA, partB);
    if (slashA == std::string_view::npos || slashB == std::string_view::npos)
      return slashA == std::string_view::npos && slashB != std::string_view::npos;
    a.remove_prefix(slashA + 1);
    b.remove_prefix(slashB + 1);
  }
}

}  // namespace tarnix

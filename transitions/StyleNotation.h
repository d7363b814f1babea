#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "toolkit/base/Geometry.h"
#include "transitions/FrameVariables.h"

namespace tarnix {

// The notation the built-in style tables are written in: every coordinate, size and argument of a
// style is a sum of frame quantities with small integer factors, such as "2W - sw" or
// "W/2 - 1". The tables are read at compile time, so a mistake in one stops the build.

// The quantities a coordinate is built from. "W/2" is W div 2; "(9sw)/5" is (9 sw) div 5, which
// is not 9 (sw div 5): such quotients are quantities of their own.
enum Term : uint8_t {
  kOne, kW, kH, kP, kSw, kSh, kRw, kRh, kHw, kHh, kCx, kCy, kMx, kMy, kQx, kQy,
  kHalfW, kHalfH, kTwentiethW, kTwentiethH, kRollX, kRollY, kBand,
  kFifthSw, kThreeHalvesW, kThreeHalvesH, kNineFifthsSw, kNineFifthsSh, kNineFifthsRw, kNineFifthsRh,
  kTermCount
};

struct TermName {
  std::string_view name;
  Term term;
};

// A name that begins another is listed after it, so that "W/20" is not read as "W/2" and "0".
inline constexpr TermName kTermNames[] = {
    {"W/20", kTwentiethW}, {"H/20", kTwentiethH}, {"W/2", kHalfW}, {"H/2", kHalfH},
    {"(3W)/2", kThreeHalvesW}, {"(3H)/2", kThreeHalvesH}, {"(9sw)/5", kNineFifthsSw}, {"(9sh)/5", kNineFifthsSh},
    {"(9rw)/5", kNineFifthsRw}, {"(9rh)/5", kNineFifthsRh}, {"sw/5", kFifthSw}, {"Band", kBand},
    {"sw", kSw}, {"sh", kSh}, {"rw", kRw}, {"rh", kRh}, {"hw", kHw}, {"hh", kHh},
    {"cx", kCx}, {"cy", kCy}, {"mx", kMx}, {"my", kMy}, {"qx", kQx}, {"qy", kQy},
    {"rx", kRollX}, {"ry", kRollY}, {"W", kW}, {"H", kH}, {"p", kP},
};

// A coordinate: the sum of Factor[t] * value of term t.
struct Coordinate {
  int8_t Factor[kTermCount] = {};
};

// A list of up to N coordinates read from "a, b, c, ...".
template <size_t N>
struct CoordinateList {
  Coordinate Items[N] = {};
  size_t Count = 0;
};

// Reads a comma-separated list of coordinates, each a sum such as "2W - sw" or "W - hw - 1".
class FormReader {
 public:
  constexpr explicit FormReader(std::string_view text) : text_(text) {}

  template <size_t N>
  constexpr CoordinateList<N> ReadList() {
    CoordinateList<N> list;
    SkipSpaces();
    if (pos_ == text_.size()) return list;
    for (;;) {
      if (list.Count == N) throw std::logic_error("too many coordinates");
      list.Items[list.Count++] = ReadCoordinate();
      SkipSpaces();
      if (pos_ == text_.size()) return list;
      Expect(',');
    }
  }

 private:
  constexpr void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  constexpr void Expect(char c) {
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != c) throw std::logic_error("unexpected character");
    ++pos_;
  }
  constexpr Coordinate ReadCoordinate() {
    Coordinate c;
    int sign = 1;
    SkipSpaces();
    if (pos_ < text_.size() && text_[pos_] == '-') {
      sign = -1;
      ++pos_;
    }
    for (;;) {
      ReadTerm(c, sign);
      SkipSpaces();
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        sign = text_[pos_] == '+' ? 1 : -1;
        ++pos_;
      } else {
        return c;
      }
    }
  }
  // A term is a number, a name, or a number directly followed by a name (a factor: "2W").
  constexpr void ReadTerm(Coordinate& c, int sign) {
    SkipSpaces();
    int number = 0;
    bool hasNumber = false;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      number = number * 10 + (text_[pos_] - '0');
      hasNumber = true;
      ++pos_;
    }
    for (const auto& n : kTermNames) {
      if (text_.substr(pos_, n.name.size()) == n.name) {
        pos_ += n.name.size();
        c.Factor[n.term] = int8_t(c.Factor[n.term] + sign * (hasNumber ? number : 1));
        return;
      }
    }
    if (!hasNumber) throw std::logic_error("unknown term");
    c.Factor[kOne] = int8_t(c.Factor[kOne] + sign * number);
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// The values of the terms for one frame.
using TermValues = std::array<int64_t, kTermCount>;
TermValues ComputeTermValues(const FrameVariables& v);

inline int32_t Evaluate(const Coordinate& c, const TermValues& values) {
  int64_t sum = 0;
  for (size_t t = 0; t < kTermCount; ++t) sum += c.Factor[t] * values[t];
  return int32_t(sum);
}

}  // namespace tarnix

#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"
#include "transitions/FrameVariables.h"
#include "transitions/effects/EffectTable.h"

namespace tarnix::testing {

// Every pixel of the test pictures carries its own position and which picture it belongs to, so
// that a frame tells for each pixel where it was copied from.
struct Origin {
  bool New = false;
  int32_t X = 0, Y = 0;
  friend bool operator==(const Origin&, const Origin&) = default;
};

inline Bitmap CodedPicture(int32_t w, int32_t h, bool isNew) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t v = uint32_t(isNew) << 22 | uint32_t(y) << 11 | uint32_t(x);
      uint8_t* p = b.Row(y) + 3 * x;
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
      p[2] = uint8_t(v >> 16);
    }
  return b;
}

inline Origin OriginAt(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Row(y) + 3 * x;
  const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  return {bool(v >> 22 & 1), int32_t(v & 0x7FF), int32_t(v >> 11 & 0x7FF)};
}

// An old image and a new picture of one size, and the frames a routine draws from them. The
// picture bitmap stays the same object, so frames of one fixture belong to one transition.
struct EffectPictures {
  Bitmap Old, New;
  EffectPictures(int32_t w, int32_t h) : Old(CodedPicture(w, h, false)), New(CodedPicture(w, h, true)) {}

  Bitmap Frame(int32_t style, int32_t progress) const {
    const FrameVariables v = ComputeFrameVariables(New.Width(), New.Height(), progress, 1);
    Bitmap screen(Old);
    EffectTable[size_t(style)].Routine(screen, New, v.W, v.H, v.sw, v.sh, progress);
    return screen;
  }
};

// Checks that the frame shows the new picture exactly where `revealed` says and the old image
// elsewhere, each pixel from its own position; reports the first few mismatches.
inline void ExpectReveal(const Bitmap& frame, const std::function<bool(int32_t, int32_t)>& revealed,
                         const std::string& what) {
  int failures = 0;
  for (int32_t y = 0; y < frame.Height() && failures < 5; ++y)
    for (int32_t x = 0; x < frame.Width() && failures < 5; ++x) {
      const Origin expected{revealed(x, y), x, y};
      const Origin got = OriginAt(frame, x, y);
      if (got != expected) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") shows " << (got.New ? "new" : "old") << " ("
                      << got.X << ", " << got.Y << "), expected " << (expected.New ? "new" : "old");
        ++failures;
      }
    }
}

inline void ExpectReveal(const Bitmap& frame, const Region& revealed, const std::string& what) {
  ExpectReveal(frame, [&](int32_t x, int32_t y) { return revealed.Contains(x, y); }, what);
}

}  // namespace tarnix::testing

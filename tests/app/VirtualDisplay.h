#pragma once
// An X server of the test's own (Xvfb) for running the program's real windows, and a screenshot of
// one of its windows.
#include <string>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display number; Started() is false when Xvfb cannot be run.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Started() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // such as ":3", for DISPLAY

  // The window's content as it is on the screen now; an empty bitmap when it cannot be read.
  Bitmap Capture(unsigned long window) const;

 private:
  int pid_ = -1;
  std::string name_;
};

}  // namespace tarnix

#pragma once
#include <utility>

namespace tarnix {

// Runs a closing step when the scope ends, however it ends (return, exception).
template <typename Step>
class AtScopeEnd {
 public:
  explicit AtScopeEnd(Step step) : step_(std::move(step)) {}
  ~AtScopeEnd() { step_(); }
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;

 private:
  Step step_;
};

}  // namespace tarnix

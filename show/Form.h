#pragma once
#include <memory>
#include <vector>

#include "toolkit/ui/Display.h"
#include "toolkit/ui/GraphicControl.h"

namespace tarnix {

// A form: a top-level window with the controls it owns. Owned controls are destroyed before the
// window, in the reverse order of their creation.
class TForm {
 public:
  explicit TForm(std::unique_ptr<TopWindow> window);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  TopWindow& Window() { return *window_; }
  EventLoop& Loop() { return window_->Loop(); }

  // Takes ownership of a control whose parent is this form's window.
  template <class T>
  T& Own(std::unique_ptr<T> control) {
    T& owned = *control;
    components_.push_back(std::move(control));
    return owned;
  }

 private:
  std::unique_ptr<TopWindow> window_;
  std::vector<std::unique_ptr<GraphicControl>> components_;
};

}  // namespace tarnix

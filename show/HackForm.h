#pragma once
#include <functional>
#include <memory>

#include "show/Form.h"
#include "show/RunTarnixscreen.h"

namespace tarnix {

// The show inside a window that a screen-saver daemon hands over: the full slideshow (captions,
// backdrop picture, music when the settings ask for it) filling that window and following its
// size. Input, cursor, stacking and the other monitors belong to the daemon, and no input ends the
// show: the daemon ends the program. UI thread only.
class THackForm : public TForm {
 public:
  explicit THackForm(std::unique_ptr<TopWindow> window);
  ~THackForm() override;

  // Starts the music and the slideshow.
  void FormShow();
  // Stops music and slideshow, then OnClosed runs; once only. The daemon's window going away
  // closes the form too.
  void Close();
  bool Closed() const { return closed_; }
  std::function<void()> OnClosed;

  std::unique_ptr<TRunTarnixscreen> Runner;

 private:
  void Stop();
  bool closed_ = false;
};

}  // namespace tarnix

#pragma once
#include <functional>
#include <memory>

#include "show/Form.h"
#include "show/PauseSymbol.h"
#include "show/RunTarnixscreen.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {

// The window of the running screen saver: covers the screen (and mirrors itself on further
// monitors, or spans them), hides the cursor, plays the music, runs the slideshow, and ends on the
// input the exit settings choose once the password check passes. UI thread only.
class TFullscreenForm : public TForm {
 public:
  // FormCreate: the window is made on the primary monitor, hidden.
  explicit TFullscreenForm(Display& display);
  ~TFullscreenForm() override;

  void FormShow();
  // Closes the window: FormClose, then the window is hidden and OnClosed runs. Once only.
  void Close();
  bool Closed() const { return closed_; }
  // Closing the main window ends the program: the caller ends its message loop here.
  std::function<void()> OnClosed;

  // The message hook: sees every input message before it is dispatched.
  void ApplicationEvents1Message(tarnix::Window& target, const InputEvent& Msg, bool& Handled);
  void MouseTimerTimer();
  void TryExit();

  Timer MouseTimer;
  std::unique_ptr<TRunTarnixscreen> Runner;
  // Shown over the show when Space pauses it or lets it go on; made at the first Space.
  TPauseSymbol* PauseSymbol = nullptr;

 private:
  // The keys that step through the show ("KeyControl"); false for a key they leave to the exit rules.
  bool StepKey(const InputEvent& Msg);
  void FormClose();
  void CreateCoverWindows();
  void FreeCoverWindows();
  Display& display_;
  bool closed_ = false;
  bool spaceHeld_ = false;  // a held Space repeats; it pauses or resumes once
};

}  // namespace tarnix

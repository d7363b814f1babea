#pragma once
// The settings dialog's window: a GTK 3 view of TDistributeConfigModel. Only this file's source
// includes GTK.
#include <memory>

namespace tarnix {

class TDistributeConfigForm {
 public:
  // Builds the window hidden; GTK must be initialised (RunSettingsDialog does it).
  TDistributeConfigForm();
  ~TDistributeConfigForm();
  TDistributeConfigForm(const TDistributeConfigForm&) = delete;
  TDistributeConfigForm& operator=(const TDistributeConfigForm&) = delete;

  // Fills the window from the settings, shows it centred on the screen and runs until OK, Cancel,
  // Escape or the window's close button closes it.
  void ShowModal();

 private:
  struct View;
  std::unique_ptr<View> view_;
};

// Opens the settings dialog as the application's main window and runs it until it closes. Raises
// std::runtime_error when no display can be opened; nothing is shown or written then.
void RunSettingsDialog();

}  // namespace tarnix

#pragma once
#include <memory>

#include "tools/maker/MakerPage.h"

namespace tarnix {

class MakerWindow;

// The saver's main options, a control for each key of the settings table that OptionGroups names:
// a tick box, a number, a list of choices, a colour or a text, showing the value the saver gets.
class OptionsPage : public MakerPage {
 public:
  explicit OptionsPage(MakerWindow& window);
  ~OptionsPage() override;
  GtkWidget* Widget() override;

 private:
  struct View;
  std::unique_ptr<View> view_;
};

}  // namespace tarnix

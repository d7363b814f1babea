#pragma once
#include <memory>

#include "tools/maker/MakerPage.h"

namespace tarnix {

class MakerWindow;

// The music tracks in the order they play, and the saver's texts: title, author, web address,
// e-mail and read-me.
class MusicPage : public MakerPage {
 public:
  explicit MusicPage(MakerWindow& window);
  ~MusicPage() override;
  GtkWidget* Widget() override;

 private:
  struct View;
  std::unique_ptr<View> view_;
};

}  // namespace tarnix

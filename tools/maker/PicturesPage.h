#pragma once
#include <memory>

#include "tools/maker/MakerPage.h"

namespace tarnix {

class MakerWindow;

// The picture list: files and folders added (copied into the saver) or linked, thumbnails made on
// a worker, reordering by dragging or with buttons, removing, and each picture's caption,
// interval and own transition styles.
class PicturesPage : public MakerPage {
 public:
  explicit PicturesPage(MakerWindow& window);
  ~PicturesPage() override;
  GtkWidget* Widget() override;

 private:
  struct View;
  std::unique_ptr<View> view_;
};

}  // namespace tarnix

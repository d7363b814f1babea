#pragma once
// One page of the maker's notebook: its widget, made over the window's project.
typedef struct _GtkWidget GtkWidget;

namespace tarnix {

class MakerPage {
 public:
  virtual ~MakerPage() = default;
  // The page's content; the notebook holds the reference.
  virtual GtkWidget* Widget() = 0;
};

}  // namespace tarnix

#pragma once
// The maker's Preview page: the saver as it is now, saved or not, run by the runtime as the
// desktop's preview inside the page, as the full show in a window of its own, or rendered into a
// short video.
typedef struct _GtkWidget GtkWidget;

namespace tarnix {

class MakerProject;

// The page, for a notebook. The preview runs while the page is shown; every runtime it started
// ends when the page is destroyed.
GtkWidget* MakePreviewPage(MakerProject& project);

}  // namespace tarnix

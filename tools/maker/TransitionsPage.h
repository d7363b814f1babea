#pragma once
// The maker's Transitions page: the 172 styles by family, each with a label that says what it
// draws, a small preview of it on the saver's first two pictures and a tick box for the set the
// show picks from; "All", "None" and "Default set" set them all at once.
typedef struct _GtkWidget GtkWidget;

namespace tarnix {

class MakerProject;

// The page, for a notebook; it follows the project's changes until it is destroyed.
GtkWidget* MakeTransitionsPage(MakerProject& project);

}  // namespace tarnix

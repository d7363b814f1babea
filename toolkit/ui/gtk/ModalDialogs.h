#pragma once
// Modal GTK dialogs that a signal ending the program can close: gtk_dialog_run runs a main loop of
// its own, which quitting the program's loop leaves running. The header needs no GTK headers.

typedef struct _GtkWidget GtkWidget;

namespace tarnix {

// gtk_dialog_run, for a dialog that EndDialogs may cancel.
int RunDialog(GtkWidget* dialog);
// Cancels every dialog RunDialog runs now, innermost first, as a signal that ends the program does.
void EndDialogs();

}  // namespace tarnix

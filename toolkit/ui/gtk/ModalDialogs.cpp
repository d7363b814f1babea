/*
 * Lists the dialogs whose nested main loops are running, so that EndDialogs can answer each with
 * cancel and let its RunDialog call return.
 */
#include "toolkit/ui/gtk/ModalDialogs.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace tarnix {
namespace {

std::vector<GtkWidget*> running;  // the dialogs RunDialog runs, innermost last

}  // namespace

int RunDialog(GtkWidget* dialog) {
  running.push_back(dialog);
  const int answer = gtk_dialog_run(GTK_DIALOG(dialog));
  running.erase(std::find(running.begin(), running.end(), dialog));
  return answer;
}

void EndDialogs() {
  std::vector<GtkWidget*> open(running);
  // The list holds the innermost dialog last, and that one must end first.
  std::reverse(open.begin(), open.end());
  for (GtkWidget* dialog : open) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
}

}  // namespace tarnix

/*
 * Wraps the GTK calls that the maker's window and pages repeat: escaping, labels, buttons,
 * scrolling and file choosing. The widget helpers return plain pointers, and a button or scrolled
 * child belongs to its container once packed. ChooseFiles runs a whole dialog from creation to
 * destruction and hands back ordinary strings, so its callers have nothing to free.
 */
#include "tools/maker/MakerGtk.h"

#include <filesystem>

#include "toolkit/ui/gtk/ModalDialogs.h"

namespace tarnix {

std::string Escaped(const std::string& text) {
  // GLib allocates the escaped text, so it is copied into the string and then freed. The -1 means
  // the text is read up to its first zero byte.
  gchar* escaped = g_markup_escape_text(text.c_str(), -1);
  std::string result = escaped;
  g_free(escaped);
  return result;
}

GtkWidget* MnemonicLabel(const char* text, GtkWidget* target) {
  GtkWidget* label = gtk_label_new_with_mnemonic(text);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), target);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  return label;
}

GtkWidget* AddButton(GtkWidget* box, const char* text, GCallback clicked, gpointer data, const char* tip) {
  GtkWidget* button = gtk_button_new_with_mnemonic(text);
  if (tip) gtk_widget_set_tooltip_text(button, tip);
  // Only the pointer is stored with the signal, so data must stay valid for as long as the button
  // can be clicked.
  g_signal_connect(button, "clicked", clicked, data);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  return button;
}

GtkWidget* Scrolled(GtkWidget* child) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_widget_set_vexpand(scrolled, TRUE);
  gtk_container_add(GTK_CONTAINER(scrolled), child);
  return scrolled;
}

namespace {

// The chooser takes over the new filter's floating reference, so nothing is released here.
void AddFilter(GtkFileChooser* chooser, const char* name, std::initializer_list<const char*> patterns) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name);
  for (const char* pattern : patterns) gtk_file_filter_add_pattern(filter, pattern);
  gtk_file_chooser_add_filter(chooser, filter);
}

}  // namespace

std::vector<std::string> ChooseFiles(GtkWindow* parent, const char* title, GtkFileChooserAction action, bool many,
                                     FileFilter filter, const std::string& suggested) {
  const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  // The wording follows the task: opening says Choose, saving a video says Render, and any other
  // saving says Save.
  const char* accept = !save ? "_Choose" : filter == FileFilter::Videos ? "_Render" : "_Save";
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title, parent, action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  // GTK does not allow multiple selection in save mode, so many is ignored there.
  gtk_file_chooser_set_select_multiple(chooser, many && !save);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (!suggested.empty()) {
    const std::filesystem::path path(suggested);
    // A bare file name has no parent, and the chooser then keeps its own starting folder. The name
    // itself is suggested only when saving, since an open dialog has no name field to fill.
    if (path.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    if (save) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  }
  switch (filter) {
    case FileFilter::Pictures:
      // The patterns are case-sensitive, so brackets admit both cases. The trailing star after tif
      // also lets tiff through, and the last pattern covers both heic and heif.
      AddFilter(chooser, "Pictures", {"*.[jJ][pP][gG]", "*.[jJ][pP][eE][gG]", "*.[pP][nN][gG]", "*.[gG][iI][fF]",
                                      "*.[bB][mM][pP]", "*.[wW][eE][bB][pP]", "*.[tT][iI][fF]*", "*.[sS][vV][gG]",
                                      "*.[hH][eE][iI][cCfF]"});
      break;
    case FileFilter::Music:
      AddFilter(chooser, "Music", {"*.mp3", "*.mp2", "*.wav", "*.ogg", "*.oga", "*.opus", "*.flac", "*.mid",
                                   "*.midi", "*.wma", "*.m4a", "*.aac", "*.MP3", "*.WAV", "*.OGG", "*.FLAC"});
      break;
    case FileFilter::Savers:
      AddFilter(chooser, "Savers", {"*.scr", "*.SCR"});
      break;
    case FileFilter::Texts:
      AddFilter(chooser, "Texts", {"*.txt", "*.TXT"});
      break;
    case FileFilter::Videos:
      AddFilter(chooser, "Videos (.mp4, .mkv, .webm, .mov, .gif)", {"*.mp4", "*.mkv", "*.webm", "*.mov", "*.gif"});
      break;
    case FileFilter::None:
      break;
  }
  if (filter != FileFilter::None) AddFilter(chooser, "All files", {"*"});
  std::vector<std::string> paths;
  // Cancelling or closing the dialog gives another response and leaves the list empty.
  if (RunDialog(dialog) == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    for (GSList* file = files; file; file = file->next) {
      std::string path = static_cast<char*>(file->data);
      // "show" becomes "show.scr", while a name that already has an extension, such as "show.v2",
      // stays as typed.
      if (save && filter == FileFilter::Savers && std::filesystem::path(path).extension().empty()) path += ".scr";
      paths.push_back(path);
    }
    // Frees the list and the strings in it, which have been copied by now.
    g_slist_free_full(files, g_free);
  }
  gtk_widget_destroy(dialog);
  return paths;
}

}  // namespace tarnix

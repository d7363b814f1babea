/*
 * Shows the project's tracks and texts side by side and turns edits into calls on MakerProject,
 * which holds the data. Buttons and fields call the model; its change notices come back through
 * one listener, and ShowMusic or ShowTexts then fills the widgets afresh. The typing flag parts
 * the two directions, so that filling a field is not taken for an edit and an edit does not refill
 * the field being typed in. Signal handlers are static functions that get the View as their user
 * data.
 */
#include "tools/maker/MusicPage.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "tools/maker/MakerGtk.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/MakerWindow.h"

namespace tarnix {

struct MusicPage::View {
  explicit View(MakerWindow& w) : window(w), project(w.Project()) {
    // The widgets must exist before the listener is registered, since a notice fills them; the
    // first filling then comes from the project as it stands.
    Build();
    listener = project.Subscribe([this](MakerChange change) {
      if (change == MakerChange::Music) ShowMusic();
      // A notice caused by typing is skipped: refilling the read-me would replace its whole text
      // and lose the cursor's place.
      if (change == MakerChange::Texts && !typing) ShowTexts();
    });
    ShowMusic();
    ShowTexts();
  }
  ~View() {
    project.Unsubscribe(listener);
    g_object_unref(page);
  }

  struct TextField {
    MakerText which;
    GtkWidget* entry;
  };

  MakerWindow& window;
  MakerProject& project;
  GtkWidget* page = nullptr;
  GtkListStore* tracks = nullptr;
  GtkWidget* list = nullptr;
  GtkWidget* pathEntry = nullptr;
  GtkTextBuffer* readme = nullptr;
  std::vector<TextField> texts;
  int listener = 0;
  // Set as well while ShowTexts fills the fields, so that their changed signals are ignored.
  bool typing = false;  // a change of the person's own, which the fields show already

  void Build() {
    page = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    // Turns the floating reference into one of the View's own, so the page lives until the
    // destructor gives it back, whatever container it is put in.
    g_object_ref_sink(page);
    gtk_container_set_border_width(GTK_CONTAINER(page), 8);

    GtkWidget* music = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    GtkWidget* heading = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(heading), "<b>Music</b>, played in this order");
    gtk_label_set_xalign(GTK_LABEL(heading), 0);
    gtk_box_pack_start(GTK_BOX(music), heading, FALSE, FALSE, 0);
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    AddButton(buttons, "Add _music...", G_CALLBACK(OnAdd), this);
    AddButton(buttons, "Remove trac_k", G_CALLBACK(OnRemove), this);
    AddButton(buttons, "Move _up", G_CALLBACK(OnUp), this);
    AddButton(buttons, "Move do_wn", G_CALLBACK(OnDown), this);
    gtk_box_pack_start(GTK_BOX(music), buttons, FALSE, FALSE, 0);
    GtkWidget* typed = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    pathEntry = gtk_entry_new();
    gtk_entry_set_placeholder_text(GTK_ENTRY(pathEntry), "a music file or a folder of them; Enter adds it");
    g_signal_connect(pathEntry, "activate", G_CALLBACK(OnPathTyped), this);
    gtk_box_pack_start(GTK_BOX(typed), MnemonicLabel("Add by _path:", pathEntry), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(typed), pathEntry, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(music), typed, FALSE, FALSE, 0);
    tracks = gtk_list_store_new(2, G_TYPE_INT, G_TYPE_STRING);
    list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(tracks));
    // The tree view has taken its own reference, so the creating one is dropped; tracks stays
    // valid as long as the view does.
    g_object_unref(tracks);
    gtk_tree_view_append_column(GTK_TREE_VIEW(list), gtk_tree_view_column_new_with_attributes(
                                                         "#", gtk_cell_renderer_text_new(), "text", 0, nullptr));
    gtk_tree_view_append_column(GTK_TREE_VIEW(list), gtk_tree_view_column_new_with_attributes(
                                                         "Track", gtk_cell_renderer_text_new(), "text", 1, nullptr));
    gtk_box_pack_start(GTK_BOX(music), Scrolled(list), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(page), music, TRUE, TRUE, 0);

    GtkWidget* right = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    TextRow(grid, 0, "_Title:", MakerText::Title, "the saver's name in the settings dialog and the daemons' lists");
    TextRow(grid, 1, "Aut_hor:", MakerText::Author, "shown in the settings dialog");
    TextRow(grid, 2, "We_b address:", MakerText::WebAddress, "shown in the settings dialog, opened by a click");
    TextRow(grid, 3, "_E-mail:", MakerText::Email, "shown in the settings dialog");
    gtk_box_pack_start(GTK_BOX(right), grid, FALSE, FALSE, 0);
    GtkWidget* readmeView = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(readmeView), GTK_WRAP_WORD_CHAR);
    readme = gtk_text_view_get_buffer(GTK_TEXT_VIEW(readmeView));
    g_signal_connect(readme, "changed", G_CALLBACK(OnReadmeChanged), this);
    GtkWidget* readmeRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(readmeRow), MnemonicLabel("_Read-me, shown in the settings dialog:", readmeView), FALSE,
                       FALSE, 0);
    AddButton(readmeRow, "_Load from a file...", G_CALLBACK(OnLoadReadme), this);
    gtk_box_pack_start(GTK_BOX(right), readmeRow, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(right), Scrolled(readmeView), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(page), right, TRUE, TRUE, 0);
  }


  // Adds a label and an entry as one row and records the entry in texts, which ShowTexts and
  // OnTextChanged go through; an entry not recorded there would neither be filled nor passed on to
  // the project.
  void TextRow(GtkWidget* grid, int row, const char* label, MakerText which, const char* empty) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry), empty);
    gtk_widget_set_hexpand(entry, TRUE);
    g_signal_connect(entry, "changed", G_CALLBACK(OnTextChanged), this);
    gtk_grid_attach(GTK_GRID(grid), MnemonicLabel(label, entry), 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), entry, 1, row, 1, 1);
    texts.push_back({which, entry});
  }

  void ShowMusic() {
    // The whole list is made anew, so any selection is lost. The number shown is the model's index
    // plus one: music[0] is track 1.
    gtk_list_store_clear(tracks);
    const std::vector<std::string>& music = project.Music();
    for (size_t i = 0; i < music.size(); ++i)
      gtk_list_store_insert_with_values(tracks, nullptr, -1, 0, int(i + 1), 1, project.ShownPath(music[i]).c_str(), -1);
  }

  void ShowTexts() {
    // Setting an entry or the buffer emits its changed signal; the flag makes the handlers return
    // at once, so that nothing is written back half filled.
    typing = true;
    for (const TextField& field : texts) gtk_entry_set_text(GTK_ENTRY(field.entry), project.Text(field.which).c_str());
    gtk_text_buffer_set_text(readme, project.ReadmeText().c_str(), int(project.ReadmeText().size()));
    typing = false;
  }

  // Works back from the number column: the row numbered 3 is index 2 of Music(). Gives -1 with
  // nothing selected, which callers must test before converting to size_t.
  int SelectedTrack() const {
    GtkTreeIter iter;
    GtkTreeModel* model = nullptr;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), &model, &iter)) return -1;
    int number = 0;
    gtk_tree_model_get(model, &iter, 0, &number, -1);
    return number - 1;
  }

  void Select(int index) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(list), path, nullptr, FALSE);
    gtk_tree_path_free(path);
  }

  void AddPath(const std::string& path) {
    try {
      // The count comes from the list's growth: 4 tracks before and 9 after says 5 added, with the
      // notes that AddMusic returned below it.
      const size_t before = project.Music().size();
      const std::vector<std::string> notes = project.AddMusic(path);
      window.SayNotes("added " + std::to_string(project.Music().size() - before) + " tracks of " + path, notes);
      // Emptied only on success; a refused path stays to be corrected.
      gtk_entry_set_text(GTK_ENTRY(pathEntry), "");
    } catch (const TMakerError& error) {
      window.Say(error.what(), true);
    }
  }

  void Move(int by) {
    const int from = SelectedTrack();
    if (from < 0) return window.Say("select a track to move");
    const int to = from + by;
    // At the ends nothing happens: with 3 tracks, moving index 2 down gives 3, which is past the
    // last.
    if (to < 0 || size_t(to) >= project.Music().size()) return;
    project.MoveMusic(size_t(from), size_t(to));
    // Refilling the list drops the selection, so the track is selected at its new place and the
    // next press moves the same one.
    Select(to);
  }

  static void OnAdd(GtkButton*, View* v) {
    for (const std::string& path :
         ChooseFiles(v->window.Window(), "Add music", GTK_FILE_CHOOSER_ACTION_OPEN, true, FileFilter::Music))
      v->AddPath(path);
  }
  static void OnPathTyped(GtkEntry* entry, View* v) {
    const std::string path = gtk_entry_get_text(entry);
    if (!path.empty()) v->AddPath(path);
  }
  static void OnRemove(GtkButton*, View* v) {
    const int index = v->SelectedTrack();
    if (index < 0) return v->window.Say("select a track to remove");
    v->project.RemoveMusic(size_t(index));
  }
  static void OnUp(GtkButton*, View* v) { v->Move(-1); }
  static void OnDown(GtkButton*, View* v) { v->Move(1); }
  // Runs at every change of the entry. The flag is held during SetText, so a notice it causes
  // leaves the entry alone; a refused text stays in the entry, with the reason in the message
  // area.
  static void OnTextChanged(GtkEntry* entry, View* v) {
    if (v->typing) return;
    for (const TextField& field : v->texts) {
      if (field.entry != GTK_WIDGET(entry)) continue;
      v->typing = true;
      try {
        v->project.SetText(field.which, gtk_entry_get_text(entry));
      } catch (const TMakerError& error) {
        v->window.Say(error.what(), true);
      }
      v->typing = false;
    }
  }
  static void OnReadmeChanged(GtkTextBuffer* buffer, View* v) {
    if (v->typing) return;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    v->typing = true;
    v->project.SetReadmeText(text);
    v->typing = false;
    g_free(text);
  }
  static void OnLoadReadme(GtkButton*, View* v) {
    for (const std::string& path :
         ChooseFiles(v->window.Window(), "Load the read-me", GTK_FILE_CHOOSER_ACTION_OPEN, false, FileFilter::Texts)) {
      try {
        // typing stays false here, so a Texts notice does refill the read-me view with the loaded
        // text.
        v->project.LoadReadme(path);
        v->window.Say("the read-me is now the text of " + path);
      } catch (const TMakerError& error) {
        v->window.Say(error.what(), true);
      }
    }
  }
};

MusicPage::MusicPage(MakerWindow& window) : view_(std::make_unique<View>(window)) {}
// Defined here, where View is complete: unique_ptr cannot destroy it from the header, which only
// declares it.
MusicPage::~MusicPage() = default;
GtkWidget* MusicPage::Widget() { return view_->page; }

}  // namespace tarnix

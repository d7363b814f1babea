/*
 * Shows a project in a GTK window and runs the maker as a program. Buttons, keys and the close box
 * reach static callbacks that get the View, which calls the project and puts the outcome in the
 * message line; the project's notifications come back through a listener that redraws the title. A
 * save handles events while it runs, so callbacks can arrive in the middle of it and `saving`
 * holds them off. RunMaker reads the arguments first, then opens the display, makes project and
 * window, and turns a received signal into the exit code.
 */
#include "tools/maker/MakerWindow.h"

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "toolkit/ui/ShutdownSignals.h"
#include "toolkit/ui/gtk/ModalDialogs.h"
#include "tools/maker/MakerArguments.h"
#include "tools/maker/MakerGtk.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/MusicPage.h"
#include "tools/maker/OptionsPage.h"
#include "tools/maker/PicturesPage.h"
#include "tools/maker/PreviewPage.h"
#include "tools/maker/ScreenSaverUse.h"
#include "tools/maker/TransitionsPage.h"

namespace tarnix {
namespace fs = std::filesystem;

// The callbacks hold this object's address, so it must stay where it is; MakerWindow keeps it
// behind a pointer. The owner and the project have to outlive it.
struct MakerWindow::View {
  View(MakerWindow& o, MakerProject& p) : owner(o), project(p) {}
  // The listener goes first, so that no notification reaches a dying window, and the pages go
  // while their widgets still exist.
  ~View() {
    project.Unsubscribe(listener);
    pages.clear();
    if (window) gtk_widget_destroy(window);
  }

  MakerWindow& owner;
  MakerProject& project;
  GtkWidget* window = nullptr;
  // Borrowed: the window holds the reference once Build has dropped its own.
  GtkAccelGroup* keys = nullptr;
  // Toolbar and notebook, the part made insensitive during a save; the progress bar and message
  // lie outside it.
  GtkWidget* content = nullptr;
  GtkWidget* notebook = nullptr;
  GtkWidget* progress = nullptr;
  GtkWidget* message = nullptr;
  std::vector<std::unique_ptr<MakerPage>> pages;
  std::string saverPath;  // the file the project was opened from or last saved to
  int listener = 0;
  bool saving = false;

  void Build() {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1000, 700);
    gtk_window_set_icon_name(GTK_WINDOW(window), "tarnix-maker");
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
    keys = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(window), keys);
    g_object_unref(keys);

    GtkWidget* outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_box_pack_start(GTK_BOX(content), Toolbar(), FALSE, FALSE, 0);
    notebook = gtk_notebook_new();
    gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), TRUE);
    AppendPages();
    gtk_box_pack_start(GTK_BOX(content), notebook, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(outer), content, TRUE, TRUE, 0);

    GtkWidget* status = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_container_set_border_width(GTK_CONTAINER(status), 6);
    progress = gtk_progress_bar_new();
    gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(progress), TRUE);
    // Keeps the bar hidden when Run shows the whole window; SaveTo shows it itself.
    gtk_widget_set_no_show_all(progress, TRUE);
    gtk_box_pack_start(GTK_BOX(status), progress, FALSE, FALSE, 0);
    message = gtk_label_new("Add pictures, then save the saver with Ctrl+S.");
    gtk_label_set_xalign(GTK_LABEL(message), 0);
    gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
    gtk_label_set_selectable(GTK_LABEL(message), TRUE);
    // The limit of 6 lines works together with wrapping and the ellipsis, so a long list of notes
    // cannot push the window ever taller; the full notes are on standard error.
    gtk_label_set_lines(GTK_LABEL(message), 6);
    gtk_label_set_ellipsize(GTK_LABEL(message), PANGO_ELLIPSIZE_END);
    gtk_widget_set_can_focus(message, FALSE);
    gtk_box_pack_start(GTK_BOX(status), message, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(outer), status, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), outer);

    listener = project.Subscribe([this](MakerChange) { ShowTitle(); });
    ShowTitle();
  }

  // The notebook's pages, in their order; each page is a MakerPage over the window's project.
  void AppendPages() {
    AppendPage("Pictures", std::make_unique<PicturesPage>(owner));
    AppendPage("Music and texts", std::make_unique<MusicPage>(owner));
    AppendPage("Options", std::make_unique<OptionsPage>(owner));
    AppendPage("Transitions", MakeTransitionsPage(project));
    AppendPage("Preview", MakePreviewPage(project));
  }

  void AppendPage(const char* label, std::unique_ptr<MakerPage> page) {
    AppendPage(label, page->Widget());
    pages.push_back(std::move(page));
  }

  // Alt and the page's number (from 1) shows it; the tab's label says so in its tooltip. A page
  // given as a widget alone keeps its state with the widget.
  void AppendPage(const char* label, GtkWidget* widget) {
    const guint number = guint(gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook)) + 1);
    GtkWidget* tab = gtk_label_new(label);
    gtk_widget_set_tooltip_text(tab, ("Alt+" + std::to_string(number)).c_str());
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), widget, tab);
    // Shortcuts run from 1 to 9, as GDK_KEY_0 + 10 is no digit; a tenth page would have none.
    if (number <= 9)
      gtk_accel_group_connect(keys, GDK_KEY_0 + number, GDK_MOD1_MASK, GtkAccelFlags(0),
                              g_cclosure_new(G_CALLBACK(OnPageKey), this, nullptr));
  }

  GtkWidget* Toolbar() {
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_container_set_border_width(GTK_CONTAINER(bar), 4);
    ToolButton(bar, keys, "_Open...", GDK_KEY_o, GDK_CONTROL_MASK, G_CALLBACK(OnOpen));
    ToolButton(bar, keys, "_Save", GDK_KEY_s, GDK_CONTROL_MASK, G_CALLBACK(OnSave));
    ToolButton(bar, keys, "Save _as...", GDK_KEY_s, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK),
               G_CALLBACK(OnSaveAs));
    ToolButton(bar, keys, "Use as my screen sa_ver", 0, GdkModifierType(0), G_CALLBACK(OnUse));
    // Joined to the window's key group and not to a button, so it still arrives while the content
    // is insensitive; MayDrop refuses it during a save. The swapped closure passes the View first,
    // which is why OnQuit takes nothing else.
    gtk_accel_group_connect(keys, GDK_KEY_q, GDK_CONTROL_MASK, GtkAccelFlags(0),
                            g_cclosure_new_swap(G_CALLBACK(OnQuit), this, nullptr));
    return bar;
  }

  void ToolButton(GtkWidget* bar, GtkAccelGroup* keys, const char* label, guint key, GdkModifierType modifiers,
                  GCallback callback) {
    GtkWidget* button = AddButton(bar, label, callback, this);
    // The shortcut fires the button's own "clicked", so it does what a click does and is off while
    // the button is insensitive. Key 0 means no shortcut.
    if (key) gtk_widget_add_accelerator(button, "clicked", keys, key, modifiers, GTK_ACCEL_VISIBLE);
  }

  void ShowTitle() {
    const std::string name = saverPath.empty() ? "new saver" : fs::path(saverPath).filename().string();
    const std::string title = (project.Dirty() ? "*" : "") + name + " - tarnix-maker";
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  }

  void Say(const std::string& text, bool error) {
    if (error) std::cerr << "tarnix-maker: " << text << std::endl;
    gtk_label_set_text(GTK_LABEL(message), text.c_str());
  }

  // --- Saving. ---

  // Saves to `path` with the progress bar showing; the window takes no input meanwhile but keeps
  // drawing. False, saying why, when the saver was not written.
  bool SaveTo(const std::string& path) {
    // The progress callback below handles events, so a second request could arrive inside this
    // one.
    if (saving) return false;
    saving = true;
    gtk_widget_set_sensitive(content, FALSE);
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(progress), 0);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(progress), ("saving " + path).c_str());
    gtk_widget_show(progress);
    Say("saving " + path + " ...", false);
    bool saved = false;
    try {
      const MakerSaveResult result = project.Save(path, [this](double fraction) {
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(progress), fraction);
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
      });
      // Set after the save went through, so a failed "Save as" leaves the former file as the
      // target.
      saverPath = path;
      saved = true;
      owner.SayNotes(result.summary, result.warnings);
    } catch (const TMakerError& error) {
      Say(error.what(), true);
    }
    gtk_widget_hide(progress);
    gtk_widget_set_sensitive(content, TRUE);
    saving = false;
    // The title was redrawn during the save, when saverPath still held the former name.
    ShowTitle();
    return saved;
  }

  bool SaveAs() {
    const std::string suggested = saverPath.empty() ? (fs::current_path() / "slideshow.scr").string() : saverPath;
    const std::vector<std::string> paths =
        ChooseFiles(GTK_WINDOW(window), "Save the saver", GTK_FILE_CHOOSER_ACTION_SAVE, false, FileFilter::Savers,
                    suggested);
    // A cancelled dialog gives no path and counts as not saved, which stops callers that go on
    // after a save.
    return !paths.empty() && SaveTo(paths.front());
  }

  bool Save() { return saverPath.empty() ? SaveAs() : SaveTo(saverPath); }

  void UseAsScreenSaver() {
    // The file at saverPath is what gets used, so it has to hold the current state; a save that
    // fails or is cancelled ends it here.
    if ((project.Dirty() || saverPath.empty()) && !Save()) return;
    try {
      // The namespace is spelled out because the member of the same name hides the function.
      Say(tarnix::UseAsScreenSaver(saverPath, project.Text(MakerText::Title)), false);
    } catch (const std::exception& error) {
      Say(std::string("the screen-saver entries were not written: ") + error.what(), true);
    }
  }

  // --- Opening. ---

  bool Open(const std::string& path) {
    try {
      const std::vector<std::string> notes = project.Open(path);
      saverPath = path;
      ShowTitle();
      owner.SayNotes("opened " + path + "; saving writes a new saver with this installation's runtime", notes);
      return true;
    } catch (const TMakerError& error) {
      Say(error.what(), true);
      return false;
    }
  }

  void ChooseAndOpen() {
    // Dropping is a permission and clears nothing: if the file dialog is then cancelled, the
    // project keeps its unsaved changes.
    if (!MayDrop("opening another saver")) return;
    const std::vector<std::string> paths =
        ChooseFiles(GTK_WINDOW(window), "Open a saver", GTK_FILE_CHOOSER_ACTION_OPEN, false, FileFilter::Savers, saverPath);
    if (!paths.empty()) Open(paths.front());
  }

  // --- Closing. ---

  // True when the project may be let go for `what`: nothing unsaved, or the person saved it or
  // chose to drop the changes.
  bool MayDrop(const char* what) {
    // A save under way cannot be left, and the events it handles can bring Ctrl+Q or the close box
    // here.
    if (saving) return false;
    if (!project.Dirty()) return true;
    GtkWidget* ask = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_NONE, "Save the changes to %s before %s?",
                                            saverPath.empty() ? "the new saver" : saverPath.c_str(), what);
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(ask), "Changes not saved are lost.");
    gtk_dialog_add_buttons(GTK_DIALOG(ask), "_Drop the changes", GTK_RESPONSE_REJECT, "_Cancel",
                           GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(ask), GTK_RESPONSE_ACCEPT);
    const int answer = RunDialog(ask);
    gtk_widget_destroy(ask);
    if (answer == GTK_RESPONSE_REJECT) return true;
    // A save that fails or is cancelled counts as a no, as does an answer other than the two.
    return answer == GTK_RESPONSE_ACCEPT && Save();
  }

  static gboolean OnDelete(GtkWidget*, GdkEvent*, View* v) {
    if (v->MayDrop("closing")) gtk_main_quit();
    // TRUE keeps GTK from destroying the window; the View's destructor does that after the loop
    // has ended.
    return TRUE;
  }
  static gboolean OnQuit(View* v) {
    if (v->MayDrop("closing")) gtk_main_quit();
    return TRUE;
  }
  static gboolean OnPageKey(GtkAccelGroup*, GObject*, guint key, GdkModifierType, View* v) {
    gtk_notebook_set_current_page(GTK_NOTEBOOK(v->notebook), int(key - GDK_KEY_1));
    return TRUE;
  }
  static void OnOpen(GtkButton*, View* v) { v->ChooseAndOpen(); }
  static void OnSave(GtkButton*, View* v) { v->Save(); }
  static void OnSaveAs(GtkButton*, View* v) { v->SaveAs(); }
  static void OnUse(GtkButton*, View* v) { v->UseAsScreenSaver(); }
};

// Build runs after view_ is set, because the pages it makes are handed this window, whose methods
// go through view_.
MakerWindow::MakerWindow(MakerProject& project) : view_(std::make_unique<View>(*this, project)) { view_->Build(); }
MakerWindow::~MakerWindow() = default;

MakerProject& MakerWindow::Project() { return view_->project; }
GtkWindow* MakerWindow::Window() { return GTK_WINDOW(view_->window); }
void MakerWindow::Say(const std::string& text, bool error) { view_->Say(text, error); }

bool MakerWindow::Open(const std::string& saverPath) { return view_->Open(saverPath); }

// Prints the notes on standard error one by one and passes the joined text on as no error, so that
// Say does not print them again.
void MakerWindow::SayNotes(const std::string& first, const std::vector<std::string>& notes) {
  std::string text = first;
  for (const std::string& note : notes) {
    std::cerr << "tarnix-maker: " << note << std::endl;
    text += "\n" + note;
  }
  view_->Say(text, false);
}

void MakerWindow::Run() {
  gtk_widget_show_all(view_->window);
  // SIGTERM ends the run at once, asking nothing: only closing the window asks about changes. An
  // open dialog is cancelled; a save under way finishes first, so that no half-written file stays.
  ShutdownHandler endOnSignal([](int) {
    // Leaves the work to the main loop, with dialogs ended before the quit. When this is handled
    // among a save's events, gtk_main_quit just marks the loop to end, so the save still runs to
    // its finish.
    g_idle_add(
        [](gpointer) -> gboolean {
          EndDialogs();
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  });
  gtk_main();
}

int RunMaker(int argc, char** argv) {
  MakerArguments arguments;
  try {
    arguments = ParseMakerArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const TMakerError& error) {
    std::cerr << "tarnix-maker: " << error.what() << std::endl;
    return 2;
  }
  if (arguments.help) {
    std::cout << MakerUsage();
    return 0;
  }
  ShutdownSignals signals;
  if (!gtk_init_check(nullptr, nullptr)) {
    std::cerr << "tarnix-maker: the maker is a window and needs a display, and none can be opened (is DISPLAY set?)"
              << std::endl;
    return 2;
  }
  {
    // The project comes first so that it is destroyed last: the View's destructor still
    // unsubscribes from it. The block ends both before the fonts are released.
    MakerProject project;
    MakerWindow window(project);
    // A saver that cannot be opened is said in the window, which starts with a new one.
    if (!arguments.saver.empty()) window.Open(arguments.saver);
    // A signal that came while the saver was opening had no handler from Run yet, so the loop is
    // not entered.
    if (signals.Received() == 0) window.Run();
  }
  // Drops Pango's hold on Fontconfig before FcFini, which needs its objects released.
  pango_cairo_font_map_set_default(nullptr);
  FcFini();
  return signals.Received() ? ShutdownExitCode(signals.Received()) : 0;
}

}  // namespace tarnix

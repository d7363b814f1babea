/*
 * Builds the page that runs the current saver inside the maker's window and ties its widgets to a
 * PreviewSession. Buttons, mode switches, project changes and the page becoming visible lead to
 * StartPreview or RenderClicked, and both go through Run, which starts the session and a timer.
 * The timer's Tick advances the session and copies its status to the label and the progress bar
 * until the session is no longer busy. One PreviewView, passed to the callbacks as their user
 * data, holds the state they share and lives until the page's destroy signal.
 */
#include "tools/maker/PreviewPage.h"

#include <gtk/gtk.h>

#include <iostream>
#include <string>
#include <vector>

#include "toolkit/ui/gtk/ModalDialogs.h"
#include "tools/maker/MakerGtk.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/PreviewSession.h"

// Last: the X11 headers define names such as None.
#include <gdk/gdkx.h>

namespace tarnix {
namespace {

// The session is polled and its status redrawn ten times a second while it is busy. Each round
// also moves the pulsing bar one step during a render.
constexpr guint kTickMs = 100;
constexpr int kAreaWidth = 640, kAreaHeight = 360;

struct VideoSize {
  const char* name;
  int32_t width, height;
};
constexpr VideoSize kVideoSizes[] = {{"640 x 360", 640, 360}, {"1280 x 720", 1280, 720}, {"1920 x 1080", 1920, 1080}};

// Made by MakePreviewPage and deleted in Destroyed. Timers, idle work and the project's
// subscription keep a plain pointer to it, so they must be gone before it is.
struct PreviewView {
  explicit PreviewView(MakerProject& project) : project(project), session(project) {}

  MakerProject& project;
  PreviewSession session;
  GtkWidget* page = nullptr;
  GtkWidget* area = nullptr;
  GtkWidget* status = nullptr;
  GtkWidget* progress = nullptr;
  GtkWidget* sizes = nullptr;
  GtkWidget* seconds = nullptr;
  GtkWidget* fullShow = nullptr;  // the full show rather than the desktop's preview
  guint timer = 0;
  guint restart = 0;  // a restart after changes, waiting for the changes to settle
  int subscription = 0;
};

// Realizing first gives the area a GdkWindow even if the page has not been drawn yet. The result 0
// means there is no X window to draw into, as on a Wayland display, and StartPreview then runs
// nothing.
uint64_t WindowId(GtkWidget* area) {
  gtk_widget_realize(area);
  GdkWindow* window = gtk_widget_get_window(area);
  // The runtime draws into a window of its own inside this one, which must be a real X window.
  if (!window || !gdk_window_ensure_native(window) || !GDK_IS_X11_WINDOW(window)) return 0;
  return gdk_x11_window_get_xid(window);
}

void ShowStatus(PreviewView& view) {
  const SessionStatus& status = view.session.Current();
  const bool failed = status.phase == SessionStatus::Failed;
  std::string text = status.text;
  // g_ascii_toupper changes only a to z, so the first byte of a multi-byte UTF-8 letter stays
  // intact.
  if (!text.empty()) text[0] = char(g_ascii_toupper(text[0]));
  // The text can hold file names, so it is escaped: an ampersand in a path would otherwise break
  // the Pango markup.
  gchar* markup = g_markup_printf_escaped(failed ? "<span foreground=\"#b00000\">%s</span>" : "%s", text.c_str());
  gtk_label_set_markup(GTK_LABEL(view.status), markup);
  g_free(markup);
  // Writing has a known fraction, while a running render has none here, so its bar only pulses. A
  // running preview or show hides the bar.
  const bool working = status.phase == SessionStatus::Writing ||
                       (status.phase == SessionStatus::Running && status.kind == ShowKind::Render);
  gtk_widget_set_visible(view.progress, working);
  if (status.phase == SessionStatus::Writing)
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(view.progress), status.fraction);
  else if (working)
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(view.progress));
}

gboolean Tick(gpointer data) {
  auto& view = *static_cast<PreviewView*>(data);
  view.session.Tick();
  ShowStatus(view);
  if (view.session.Busy()) return G_SOURCE_CONTINUE;
  // Cleared because the source removes itself: Run adds a timer only when this is 0, and Destroyed
  // would otherwise remove a source that no longer exists.
  view.timer = 0;
  return G_SOURCE_REMOVE;
}

// When Start throws, the error is shown in a dialog and the status line and the timer are left as
// they were. A timer that already runs is kept, so a restart does not leave two of them polling.
void Run(PreviewView& view, const ShowRequest& request) {
  try {
    view.session.Start(request);
  } catch (const std::exception& error) {
    std::cerr << "tarnix-maker: " << error.what() << '\n';
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(gtk_widget_get_toplevel(view.page)), GTK_DIALOG_MODAL,
                                               GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", error.what());
    RunDialog(dialog);
    gtk_widget_destroy(dialog);
    return;
  }
  ShowStatus(view);
  if (!view.timer) view.timer = g_timeout_add(kTickMs, Tick, &view);
}

// The mode is read from the radio buttons at each start, so a restart, a mode switch, a project
// change and the page being mapped all follow the mode chosen at that moment.
void StartPreview(PreviewView& view) {
  const uint64_t id = WindowId(view.area);
  if (id == 0) {
    const char* text = "The preview needs an X11 display, and this one is not: the runtime draws into X windows.";
    std::cerr << "tarnix-maker: " << text << '\n';
    gtk_label_set_text(GTK_LABEL(view.status), text);
    return;
  }
  const bool full = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view.fullShow));
  Run(view, {full ? ShowKind::WindowShow : ShowKind::Preview, id, {}});
}

void PageMapped(GtkWidget*, gpointer data) {
  auto& view = *static_cast<PreviewView*>(data);
  // A video keeps the runtime; the preview waits for it.
  if (view.session.Busy() && view.session.Current().kind == ShowKind::Render) return;
  StartPreview(view);
}

// Hiding the page ends a preview or a show but lets a render go on. The timer is not touched, so
// the end of the render is still noticed while the page is hidden.
void PageUnmapped(GtkWidget*, gpointer data) {
  auto& view = *static_cast<PreviewView*>(data);
  if (view.session.Current().kind != ShowKind::Render) {
    view.session.Stop();
    ShowStatus(view);
  }
}

// The two sources and the subscription would call back with this pointer, so they are removed
// before the delete.
void Destroyed(GtkWidget*, gpointer data) {
  auto* view = static_cast<PreviewView*>(data);
  if (view->timer) g_source_remove(view->timer);
  if (view->restart) g_source_remove(view->restart);
  view->project.Unsubscribe(view->subscription);
  delete view;  // stops the runtime
}

gboolean Black(GtkWidget* widget, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // TRUE ends the handling of the draw signal, so nothing is painted over the black by later
  // handlers.
  return TRUE;
}

GtkWidget* BlackArea(int width, int height) {
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, width, height);
  g_signal_connect(area, "draw", G_CALLBACK(Black), nullptr);
  return area;
}

void RestartClicked(GtkButton*, gpointer data) { StartPreview(*static_cast<PreviewView*>(data)); }

// Switching modes emits "toggled" on both radio buttons, once for the one going off and once for
// the one going on. The check leaves one start per switch.
void ModeToggled(GtkToggleButton* button, gpointer data) {
  if (gtk_toggle_button_get_active(button)) StartPreview(*static_cast<PreviewView*>(data));
}

void StopClicked(GtkButton*, gpointer data) {
  auto& view = *static_cast<PreviewView*>(data);
  view.session.Stop();
  ShowStatus(view);
}

void RenderClicked(GtkButton*, gpointer data) {
  auto& view = *static_cast<PreviewView*>(data);
  const std::vector<std::string> chosen =
      ChooseFiles(GTK_WINDOW(gtk_widget_get_toplevel(view.page)), "Render a video of the show",
                  GTK_FILE_CHOOSER_ACTION_SAVE, false, FileFilter::Videos,
                  SuggestedVideoName(view.project.Text(MakerText::Title)));
  // With no file chosen, whatever the session is doing goes on undisturbed.
  if (chosen.empty()) return;
  const std::string& output = chosen.front();
  // The combo box gives -1 when no entry is active, and max turns that into the first size. Entry
  // 1, for example, gives 1280 x 720.
  const VideoSize& size = kVideoSizes[std::max(0, gtk_combo_box_get_active(GTK_COMBO_BOX(view.sizes)))];
  // The window id stays 0 because a render's command is made from the saver and the render
  // settings alone.
  Run(view, {ShowKind::Render, 0, {output, size.width, size.height, gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(view.seconds))}});
}

}  // namespace

GtkWidget* MakePreviewPage(MakerProject& project) {
  auto* view = new PreviewView(project);
  view->page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(view->page), 8);

  GtkWidget* intro = gtk_label_new("The saver as it is now, saved or not, run by the runtime in this window.");
  gtk_label_set_xalign(GTK_LABEL(intro), 0);
  gtk_label_set_line_wrap(GTK_LABEL(intro), TRUE);
  gtk_box_pack_start(GTK_BOX(view->page), intro, FALSE, FALSE, 0);

  GtkWidget* modes = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  GtkWidget* preview = gtk_radio_button_new_with_mnemonic(nullptr, "As the desktop's _preview shows it");
  // Joined to the group of the first button, which starts out active, so the page begins in the
  // desktop's preview mode.
  view->fullShow = gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(preview),
                                                                   "The _full show: captions, backdrop and music");
  gtk_box_pack_start(GTK_BOX(modes), preview, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(modes), view->fullShow, FALSE, FALSE, 0);
  g_signal_connect(preview, "toggled", G_CALLBACK(ModeToggled), view);
  g_signal_connect(view->fullShow, "toggled", G_CALLBACK(ModeToggled), view);
  gtk_box_pack_start(GTK_BOX(view->page), modes, FALSE, FALSE, 0);

  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_widget_set_halign(frame, GTK_ALIGN_START);
  view->area = BlackArea(kAreaWidth, kAreaHeight);
  gtk_container_add(GTK_CONTAINER(frame), view->area);
  gtk_box_pack_start(GTK_BOX(view->page), frame, FALSE, FALSE, 0);

  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  AddButton(buttons, "_Restart", G_CALLBACK(RestartClicked), view, "Run the saver again as it is now");
  AddButton(buttons, "_Stop", G_CALLBACK(StopClicked), view, "End the preview, the show or the video");
  gtk_box_pack_start(GTK_BOX(buttons), gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE, FALSE, 6);
  gtk_box_pack_start(GTK_BOX(buttons), gtk_label_new("A video of"), FALSE, FALSE, 0);
  view->sizes = gtk_combo_box_text_new();
  for (const VideoSize& size : kVideoSizes) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(view->sizes), size.name);
  gtk_combo_box_set_active(GTK_COMBO_BOX(view->sizes), 1);
  gtk_box_pack_start(GTK_BOX(buttons), view->sizes, FALSE, FALSE, 0);
  view->seconds = gtk_spin_button_new_with_range(1, 600, 1);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(view->seconds), 20);
  gtk_box_pack_start(GTK_BOX(buttons), view->seconds, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(buttons), gtk_label_new("seconds"), FALSE, FALSE, 0);
  AddButton(buttons, "Render a _video...", G_CALLBACK(RenderClicked), view,
            "Write the first seconds of the show as a video file");
  gtk_box_pack_start(GTK_BOX(view->page), buttons, FALSE, FALSE, 0);

  view->progress = gtk_progress_bar_new();
  // Keeps a gtk_widget_show_all on a parent from revealing the bar; ShowStatus decides when it is
  // visible.
  gtk_widget_set_no_show_all(view->progress, TRUE);
  gtk_box_pack_start(GTK_BOX(view->page), view->progress, FALSE, FALSE, 0);
  view->status = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(view->status), 0);
  gtk_label_set_line_wrap(GTK_LABEL(view->status), TRUE);
  gtk_label_set_selectable(GTK_LABEL(view->status), TRUE);
  gtk_box_pack_start(GTK_BOX(view->page), view->status, FALSE, FALSE, 0);

  // A saver opened while the page is shown is shown at once, as a person expects of a preview.
  view->subscription = project.Subscribe([view](MakerChange change) {
    const bool showing = view->session.Busy() && view->session.Current().kind != ShowKind::Render;
    // Saving alters nothing that is shown, a stopped preview stays stopped, and a hidden page
    // needs no restart because PageMapped starts afresh.
    if (change == MakerChange::Saved || !showing || view->restart || !gtk_widget_get_mapped(view->page)) return;
    // Idle work runs after the events at hand, so several changes in a row, which find restart
    // already set, lead to one new start.
    view->restart = g_idle_add(+[](gpointer data) -> gboolean {
      auto& view = *static_cast<PreviewView*>(data);
      // Cleared before starting, so that a change made from here on can queue another restart.
      view.restart = 0;
      StartPreview(view);
      return G_SOURCE_REMOVE;
    }, view);
  });
  g_signal_connect(view->page, "map", G_CALLBACK(PageMapped), view);
  g_signal_connect(view->page, "unmap", G_CALLBACK(PageUnmapped), view);
  g_signal_connect(view->page, "destroy", G_CALLBACK(Destroyed), view);
  return view->page;
}

}  // namespace tarnix

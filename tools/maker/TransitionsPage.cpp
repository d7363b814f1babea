/*
 * Builds the page of style tiles and keeps it in step with the project. One TransitionsView, made
 * with new, is the data of the signal handlers, the timer and the project subscription, and lives
 * until the page is destroyed. A ticked box goes to the project, and the project's Options change
 * comes back to refresh boxes and count. A preview being drawn asks the animator for its still,
 * Tick lets the animator work, and the finished frame returns through Show. The timer runs only
 * while the page is mapped.
 */
#include "tools/maker/TransitionsPage.h"

#include <gtk/gtk.h>

#include <iostream>
#include <map>
#include <string>

#include "package/SaverSetting.h"
#include "package/SettingsTable.h"
#include "toolkit/gfx/Pixbuf.h"
#include "transitions/effects/StyleFamilies.h"
#include "tools/maker/MakerGtk.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/StylePreviewAnimator.h"

namespace tarnix {
namespace {

// The tick comes 25 times a second; with 12 ms of every 40 given to drawing, about 28 ms stay free
// for input and layout.
constexpr guint kTickMs = 40;
// Stills are drawn while the tick has time left, so that scrolling stays smooth.
constexpr gint64 kTickBudgetUs = 12000;

// The monotonic clock counts microseconds and does not jump when the system time is set.
uint64_t NowMs() { return uint64_t(g_get_monotonic_time() / 1000); }

struct Tile {
  GtkWidget* image = nullptr;
  GtkWidget* check = nullptr;
};

struct TransitionsView {
  explicit TransitionsView(MakerProject& project)
      : project(project), animator([this](int style, const Bitmap& frame) { Show(style, frame); }) {}

  // The image takes its own reference to the pixbuf, so the one held here is given up. The style
  // must already have its tile, since the map's [] would add one without widgets.
  void Show(int style, const Bitmap& frame) {
    GdkPixbuf* pixbuf = PixbufOf(frame);
    if (!pixbuf) return;
    gtk_image_set_from_pixbuf(GTK_IMAGE(tiles[style].image), pixbuf);
    g_object_unref(pixbuf);
  }

  MakerProject& project;
  // Its callback captures this view, so the view must stay at one address.
  StylePreviewAnimator animator;
  int subscription = 0;
  std::map<int, Tile> tiles;
  GtkWidget* page = nullptr;
  GtkWidget* count = nullptr;
  GtkWidget* note = nullptr;
  GtkWidget* scroller = nullptr;
  GdkPixbuf* blank = nullptr;
  guint timer = 0;
  bool syncing = false;     // the tick boxes are being set from the project
  // True from the start, so that the first showing of the page sets the previews up.
  bool picturesStale = true;  // the pictures changed since the previews were set up
  // In both, 0 means no style.
  int hovered = 0, selected = 0;
};

// The style under the pointer goes before the selected one: with 12 hovered and 5 selected, 12
// moves, and 5 takes over again when the pointer leaves.
void UpdateLive(TransitionsView& view) {
  view.animator.SetLive(view.hovered ? view.hovered : view.selected, NowMs());
}

// Steps the animator until it has nothing more to do or the budget is spent. The time is checked
// after a step, so each tick makes at least one, and a slow step can run past the budget.
// Exceptions are caught here because they must not pass through GLib's C code.
gboolean Tick(gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  const gint64 start = g_get_monotonic_time();
  try {
    while (view.animator.Step(NowMs()) && g_get_monotonic_time() - start < kTickBudgetUs) {
    }
  } catch (const std::exception& error) {
    std::cerr << "tarnix-maker: a style preview cannot be drawn: " << error.what() << '\n';
    gtk_label_set_text(GTK_LABEL(view.note), (std::string("A preview cannot be drawn: ") + error.what()).c_str());
    // Returning G_SOURCE_REMOVE ends the source. Its id is forgotten so that Unmapped does not
    // remove it a second time and Mapped can start a new timer.
    view.timer = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Setting a box emits "toggled" just as a click does; while syncing is set, Toggled ignores it, so
// the project's state is not written back to the project box by box.
void ShowChoices(TransitionsView& view) {
  view.syncing = true;
  int chosen = 0;
  for (auto& [style, tile] : view.tiles) {
    const bool on = view.project.EffectChosen(style);
    chosen += on;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(tile.check), on);
  }
  view.syncing = false;
  const bool given = view.project.OptionGiven(*FindSettingKey("Set", "useeffects"));
  std::string text = chosen == 0 ? "No style chosen: each picture appears at once, without a transition."
                                 : std::to_string(chosen) + " of " + std::to_string(kLastShowStyle) +
                                       " styles chosen; the show picks one of them for each picture.";
  if (!given) text += " (The default set.)";
  gtk_label_set_text(GTK_LABEL(view.count), text.c_str());
}

// Sets the previews up for the saver's first two pictures when they changed.
void UsePictures(TransitionsView& view) {
  view.picturesStale = false;
  std::string text;
  // The notes become one label text, a line for each, and only the very first letter is raised:
  // "a" and "b" give "A", then "b".
  for (const std::string& note : view.animator.UsePictures(PreviewPictures(view.project))) {
    std::cerr << "tarnix-maker: style previews: " << note << '\n';
    text += (text.empty() ? "" : "\n") + note;
  }
  if (!text.empty()) text[0] = char(g_ascii_toupper(text[0]));
  gtk_label_set_text(GTK_LABEL(view.note), text.c_str());
  gtk_widget_set_visible(view.note, !text.empty());
  // Without usable pictures the tiles go back to the blank, so that no frame of the earlier
  // pictures stays on show.
  if (!view.animator.Ready())
    for (auto& [style, tile] : view.tiles) gtk_image_set_from_pixbuf(GTK_IMAGE(tile.image), view.blank);
  // Every preview shown asks for its still again as it is drawn.
  gtk_widget_queue_draw(view.scroller);
}

// Picture changes that came while the page was hidden are caught up on here, once however many
// there were. The check of the timer keeps it to a single one.
void Mapped(GtkWidget*, gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  if (view.picturesStale) UsePictures(view);
  if (!view.timer) view.timer = g_timeout_add(kTickMs, Tick, &view);
}

// The hover is cleared because the pointer may be elsewhere when the page is shown again; the
// selection stays.
void Unmapped(GtkWidget*, gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  if (view.timer) g_source_remove(view.timer);
  view.timer = 0;
  view.hovered = 0;
  UpdateLive(view);
}

// The timer and the subscription both hold the bare pointer to the view, so they must be gone
// before it is deleted. The project therefore has to outlive the page.
void Destroyed(GtkWidget*, gpointer data) {
  auto* view = static_cast<TransitionsView*>(data);
  if (view->timer) g_source_remove(view->timer);
  view->project.Unsubscribe(view->subscription);
  g_object_unref(view->blank);
  delete view;
}

// A widget without the "style" data gives 0, which means no style.
int StyleOf(GtkWidget* widget) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "style")); }

// GTK sends "draw" only to widgets in the area being redrawn, so stills are asked for as previews
// come into sight. FALSE lets the image paint itself afterwards.
gboolean PreviewDrawn(GtkWidget* image, cairo_t*, gpointer data) {
  static_cast<TransitionsView*>(data)->animator.WantStill(StyleOf(image));
  return FALSE;
}

gboolean Entered(GtkWidget* box, GdkEventCrossing*, gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  view.hovered = StyleOf(box);
  UpdateLive(view);
  return FALSE;
}

gboolean Left(GtkWidget* box, GdkEventCrossing* event, gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  // Moving onto a child of the box is no leaving.
  if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  // Cleared only if this box is still the hovered one: if 6 has been entered already, a late leave
  // from 5 must not undo it.
  if (view.hovered == StyleOf(box)) view.hovered = 0;
  UpdateLive(view);
  return FALSE;
}

// Clicking a preview, or moving the keyboard focus onto its tick box, makes it the one that moves.
void Select(TransitionsView& view, int style) {
  view.selected = style;
  UpdateLive(view);
}

gboolean PreviewClicked(GtkWidget* box, GdkEventButton*, gpointer data) {
  Select(*static_cast<TransitionsView*>(data), StyleOf(box));
  return FALSE;
}

gboolean CheckFocused(GtkWidget* check, GdkEventFocus*, gpointer data) {
  Select(*static_cast<TransitionsView*>(data), StyleOf(check));
  return FALSE;
}

// When the project refuses the change, the box has already flipped, so ShowChoices sets it back to
// what the project holds.
void Toggled(GtkToggleButton* check, gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  if (view.syncing) return;
  try {
    view.project.ChooseEffect(StyleOf(GTK_WIDGET(check)), gtk_toggle_button_get_active(check));
  } catch (const std::exception& error) {
    std::cerr << "tarnix-maker: " << error.what() << '\n';
    ShowChoices(view);
  }
}

void PreviewsScrolled(GtkAdjustment*, gpointer data) {
  auto& view = *static_cast<TransitionsView*>(data);
  // Stills asked for by previews scrolled out of sight are not drawn; those in sight ask again.
  view.animator.DropStillRequests();
  gtk_widget_queue_draw(view.scroller);
}

// The style should be in one family only: a second tile for it would take over the map entry, and
// the first would get no more frames or ticks. References into a std::map stay valid as further
// tiles are added.
GtkWidget* MakeTile(TransitionsView& view, int style) {
  Tile& tile = view.tiles[style];
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_set_size_request(box, StylePreviewAnimator::kWidth, -1);

  // A GtkImage has no window of its own and gets no pointer events, so the event box receives them
  // for it.
  GtkWidget* events = gtk_event_box_new();
  tile.image = gtk_image_new_from_pixbuf(view.blank);
  gtk_widget_set_size_request(tile.image, StylePreviewAnimator::kWidth, StylePreviewAnimator::kHeight);
  gtk_container_add(GTK_CONTAINER(events), tile.image);
  // Both carry the number, since the pointer handlers are given the event box and the draw handler
  // the image.
  for (GtkWidget* widget : {events, tile.image})
    g_object_set_data(G_OBJECT(widget), "style", GINT_TO_POINTER(style));
  gtk_widget_add_events(events, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_BUTTON_PRESS_MASK);
  g_signal_connect(tile.image, "draw", G_CALLBACK(PreviewDrawn), &view);
  g_signal_connect(events, "enter-notify-event", G_CALLBACK(Entered), &view);
  g_signal_connect(events, "leave-notify-event", G_CALLBACK(Left), &view);
  g_signal_connect(events, "button-press-event", G_CALLBACK(PreviewClicked), &view);
  gtk_box_pack_start(GTK_BOX(box), events, FALSE, FALSE, 0);

  const std::string label = std::to_string(style) + "  " + DrawnLabel(style);
  tile.check = gtk_check_button_new_with_label(label.c_str());
  // The check button makes its label itself; it is fetched here to let long names wrap instead of
  // widening the tile.
  GtkWidget* text = gtk_bin_get_child(GTK_BIN(tile.check));
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(text), 18);
  gtk_widget_set_tooltip_text(tile.check, label.c_str());
  g_object_set_data(G_OBJECT(tile.check), "style", GINT_TO_POINTER(style));
  g_signal_connect(tile.check, "toggled", G_CALLBACK(Toggled), &view);
  g_signal_connect(tile.check, "focus-in-event", G_CALLBACK(CheckFocused), &view);
  gtk_box_pack_start(GTK_BOX(box), tile.check, FALSE, FALSE, 0);
  return box;
}

}  // namespace

GtkWidget* MakeTransitionsPage(MakerProject& project) {
  auto* view = new TransitionsView(project);
  // Made before the tiles, which start out showing it.
  view->blank = PlainPixbuf(StylePreviewAnimator::kWidth, StylePreviewAnimator::kHeight, RGB(0x30, 0x30, 0x30));

  view->page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(view->page), 8);

  GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  // The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
  // buttons change only the project; the boxes follow through the subscription.
  AddButton(bar, "_All", G_CALLBACK(+[](GtkButton*, gpointer data) {
              static_cast<TransitionsView*>(data)->project.ChooseAllEffects();
            }),
            view, "Every style");
  AddButton(bar, "_None", G_CALLBACK(+[](GtkButton*, gpointer data) {
              static_cast<TransitionsView*>(data)->project.ChooseNoEffects();
            }),
            view, "No style: each picture appears at once");
  AddButton(bar, "_Default set", G_CALLBACK(+[](GtkButton*, gpointer data) {
              static_cast<TransitionsView*>(data)->project.ChooseDefaultEffects();
            }),
            view, "The styles a saver picks from unless it is told otherwise");
  view->count = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(view->count), 0);
  gtk_label_set_line_wrap(GTK_LABEL(view->count), TRUE);
  gtk_box_pack_start(GTK_BOX(bar), view->count, TRUE, TRUE, 6);
  gtk_box_pack_start(GTK_BOX(view->page), bar, FALSE, FALSE, 0);

  GtkWidget* hint = gtk_label_new("Point at a preview, or click it, to see its style drawn from the saver's first picture to its second.");
  gtk_label_set_xalign(GTK_LABEL(hint), 0);
  gtk_label_set_line_wrap(GTK_LABEL(hint), TRUE);
  gtk_box_pack_start(GTK_BOX(view->page), hint, FALSE, FALSE, 0);
  view->note = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(view->note), 0);
  gtk_label_set_line_wrap(GTK_LABEL(view->note), TRUE);
  // Keeps a gtk_widget_show_all on the window from showing an empty note; UsePictures decides when
  // it is seen.
  gtk_widget_set_no_show_all(view->note, TRUE);
  gtk_box_pack_start(GTK_BOX(view->page), view->note, FALSE, FALSE, 0);

  GtkWidget* families = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  for (const StyleFamily& family : StyleFamilies()) {
    GtkWidget* heading = gtk_label_new(nullptr);
    // Escapes the name, so that an ampersand or angle bracket in it does not break the markup.
    gchar* markup = g_markup_printf_escaped("<b>%s</b>", family.Name);
    gtk_label_set_markup(GTK_LABEL(heading), markup);
    g_free(markup);
    gtk_label_set_xalign(GTK_LABEL(heading), 0);
    gtk_widget_set_margin_top(heading, 8);
    gtk_box_pack_start(GTK_BOX(families), heading, FALSE, FALSE, 0);
    GtkWidget* flow = gtk_flow_box_new();
    gtk_flow_box_set_selection_mode(GTK_FLOW_BOX(flow), GTK_SELECTION_NONE);
    gtk_flow_box_set_homogeneous(GTK_FLOW_BOX(flow), TRUE);
    gtk_flow_box_set_max_children_per_line(GTK_FLOW_BOX(flow), 12);
    gtk_flow_box_set_column_spacing(GTK_FLOW_BOX(flow), 6);
    gtk_flow_box_set_row_spacing(GTK_FLOW_BOX(flow), 6);
    for (int style : family.Styles) gtk_container_add(GTK_CONTAINER(flow), MakeTile(*view, style));
    gtk_box_pack_start(GTK_BOX(families), flow, FALSE, FALSE, 0);
  }
  view->scroller = gtk_scrolled_window_new(nullptr, nullptr);
  // With no sideways scrolling, the flow boxes wrap their tiles to the width of the page.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(view->scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(view->scroller), families);
  gtk_box_pack_start(GTK_BOX(view->page), view->scroller, TRUE, TRUE, 0);
  g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(view->scroller)), "value-changed",
                   G_CALLBACK(PreviewsScrolled), view);

  // Needs the tiles and the count label, so it comes after both are made.
  ShowChoices(*view);
  view->subscription = project.Subscribe([view](MakerChange change) {
    if (change == MakerChange::Options) ShowChoices(*view);
    if (change == MakerChange::Pictures) {
      view->picturesStale = true;
      // A hidden page only notes the change and leaves the work to Mapped.
      if (gtk_widget_get_mapped(view->page)) UsePictures(*view);
    }
  });
  g_signal_connect(view->page, "map", G_CALLBACK(Mapped), view);
  g_signal_connect(view->page, "unmap", G_CALLBACK(Unmapped), view);
  g_signal_connect(view->page, "destroy", G_CALLBACK(Destroyed), view);
  return view->page;
}

}  // namespace tarnix

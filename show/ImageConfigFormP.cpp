/*
 * Builds the settings dialog's GTK window from the parts of a TDistributeConfigModel and hands the
 * user's changes back to it. RunSettingsDialog sets up GTK and the style, and ShowModal then lets
 * View fill the model, build the widgets and run the main loop until Close ends it. Bind ties a
 * widget to its part, so signal handlers find the part through the widget while Refresh and
 * ApplyVisibility go the other way through one list. The syncing flag keeps changes made by
 * Refresh from being taken for the user's. Pixel positions in the model are absolute within the
 * parent, so the builders turn them into margins by subtracting the edge of whatever was placed
 * before.
 */
#include "show/ImageConfigFormP.h"

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ShellOpen.h"
#include "show/ImageConfigFormModel.h"
#include "toolkit/gfx/Pixbuf.h"
#include "toolkit/ui/ShutdownSignals.h"
#include "toolkit/ui/gtk/ModalDialogs.h"

namespace tarnix {
namespace {

// The dialog's look: the window's 11-pixel font and controls compact enough for the dialog's
// pixel sizes, the flat controls' grey borders, the header frame and the link labels.
const char* const kStyle = R"css(
.tarnix-config, .tarnix-config * { font-family: "MS Sans Serif", sans-serif; font-size: 11px; }
.tarnix-config button { padding: 1px 6px; min-height: 0; min-width: 0; }
.tarnix-config checkbutton, .tarnix-config radiobutton { padding: 0; min-height: 0; }
.tarnix-config check, .tarnix-config radio { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }
.tarnix-config spinbutton { min-height: 0; }
.tarnix-config spinbutton entry { min-height: 0; padding: 0 2px; }
.tarnix-config spinbutton button { padding: 0; min-height: 0; min-width: 16px; -gtk-icon-transform: scale(0.75); }
.tarnix-config combobox button { padding: 0 3px; min-height: 0; }
.tarnix-config notebook tab { padding: 2px 8px; min-height: 0; }
.tarnix-config frame > border { border-color: #8f8f8f; }
.tarnix-config .shape1 { border: 1px solid #408080; }
.tarnix-config .title { font-family: "Comic Sans MS", sans-serif; font-size: 19px; }
.tarnix-config .link-look { font-size: 12px; }
.tarnix-config .link-look link, .tarnix-config .link-look link:visited { color: #0000ff; }
.tarnix-config .grey { color: #808080; }
.tarnix-config .maker-link { font-size: 12px; }
.tarnix-config .maker-link link, .tarnix-config .maker-link link:visited { color: #808080; }
)css";

// A caption written with "&" before its mnemonic letter and "&&" for an ampersand, as GTK writes it.
std::string MnemonicText(const std::string& caption) {
  // GTK marks a mnemonic with "_", so a literal underscore has to be doubled. "Save && &Quit_1"
  // becomes "Save & _Quit__1": the pair gives one ampersand, the single "&" turns into "_", and
  // the "_" before the 1 is written twice.
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    // The pair is tested before the single "&", and the extra ++i skips its second half; otherwise
    // "&&" would come out as two mnemonic marks.
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') text += '&', ++i;
    else if (caption[i] == '&') text += '_';
    else if (caption[i] == '_') text += "__";
    else text += caption[i];
  }
  return text;
}

void AddClass(GtkWidget* widget, const char* name) {
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), name);
}

// GTK adds margins outside a widget's size request, so a gap given here does not eat into the
// width and height that Bind asks for.
void SetMargins(GtkWidget* widget, int start, int top, int end = 0, int bottom = 0) {
  gtk_widget_set_margin_start(widget, start);
  gtk_widget_set_margin_top(widget, top);
  gtk_widget_set_margin_end(widget, end);
  gtk_widget_set_margin_bottom(widget, bottom);
}

// Gives back the pointer Bind stored under "part", or null for a widget that never went through
// Bind, such as the hidden member of a radio group.
TDialogPart* PartOf(gpointer widget) { return static_cast<TDialogPart*>(g_object_get_data(G_OBJECT(widget), "part")); }

// The caller owns the returned reference; AddColorRow drops it once the list store holds its own.
GdkPixbuf* Swatch(TColor color) { return PlainPixbuf(14, 10, color); }

// Rows of the colour box: a named colour, the custom colour in use, and the entry that picks one.
enum ColorRow { kNamedColor, kCustomColor, kPickColor };
// The order must match the column types given to gtk_list_store_new in ColorBox: pixbuf, string,
// unsigned colour, and the row's ColorRow as an int.
enum ColorColumn { kSwatchColumn, kNameColumn, kColorColumn, kRowColumn };

}  // namespace

// Owns the model and the widgets built from it. Signal handlers and the model's two services hold
// its address, so it must stay in one place from construction on; the form keeps it on the heap
// for its whole life.
struct TDistributeConfigForm::View {
  View()
      : model(TDialogServices{[this](const std::string& address) { Open(address); },
                              [this](const std::string& message) { ShowError(message); }}) {}
  // GTK keeps its own hold on a toplevel window, so it has to be destroyed explicitly, and its
  // children go with it. The model is a member and therefore still exists while that happens. Both
  // pointers are null if Show never ran.
  ~View() {
    if (window) gtk_widget_destroy(window);
    if (colors) g_object_unref(colors);
  }

  TDistributeConfigModel model;
  GtkWidget* window = nullptr;
  GtkWidget* notebook = nullptr;
  GtkWidget* colorBox = nullptr;
  // This is the view's own reference, separate from the one the combo box takes, hence the unref
  // in the destructor.
  GtkListStore* colors = nullptr;
  GtkWidget* cancel = nullptr;
  // The number boxes whose typed text OnOk has to take over before the model stores anything.
  std::vector<GtkWidget*> spins;
  // Every part shown by one widget, and for each radio group a hidden member that stands for
  // "none of the choices".
  std::vector<std::pair<TDialogPart*, GtkWidget*>> parts;
  GtkWidget* noSize = nullptr;
  GtkWidget* noOrder = nullptr;
  GtkWidget* noSource = nullptr;
  // True while Refresh writes to the widgets. OnToggled and OnColor return at once then; without
  // that, each programmatic change would run the model's click handlers and start another Refresh.
  // OnSpin does not test it, since it merely stores the number the box holds.
  bool syncing = false;

  // Registers the widget for Refresh and ApplyVisibility and returns it so that calls can be
  // nested. The part is kept by address and must outlive the widget. The size is a minimum: a
  // caption that needs more room still makes the widget grow, and with width and height both 0 the
  // natural size applies.
  GtkWidget* Bind(TDialogPart& part, GtkWidget* widget) {
    g_object_set_data(G_OBJECT(widget), "part", &part);
    if (part.Width > 0 || part.Height > 0) gtk_widget_set_size_request(widget, part.Width, part.Height);
    if (!part.Hint.empty()) gtk_widget_set_tooltip_text(widget, part.Hint.c_str());
    parts.emplace_back(&part, widget);
    return widget;
  }

  // Builds every widget from the model, which FormShow has filled.
  void Build() {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    AddClass(window, "tarnix-config");
    gtk_window_set_title(GTK_WINDOW(window), model.Caption.c_str());
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), this);

    GtkWidget* client = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_size_request(client, model.ClientWidth, model.ClientHeight);
    const int left = model.PageControl1.Left;
    // What is left of the client width on the right of the pages: with a client width of 503, a
    // Left of 8 and a Width of 487, the margin is 8.
    const int right = model.ClientWidth - left - model.PageControl1.Width;
    GtkWidget* header = Header();
    SetMargins(header, model.Shape1.Left, model.Shape1.Top, model.ClientWidth - model.Shape1.Left - model.Shape1.Width);
    gtk_box_pack_start(GTK_BOX(client), header, FALSE, FALSE, 0);

    notebook = Bind(model.PageControl1, gtk_notebook_new());
    // In a vertical box the top margin is the gap to the part above, not the absolute position. If
    // the frame has Top 8 and Height 60 and the pages have Top 74, the margin is 6.
    SetMargins(notebook, left, model.PageControl1.Top - model.Shape1.Top - model.Shape1.Height, right);
    // AddPage appends to the notebook member, which must be set by now. The order has to equal
    // that of the model's Pages(), because ActivePage, ApplyVisibility and OnSwitchPage all treat
    // a notebook index as an index into that list.
    AddPage(model.TabSheet1, OptionsPage());
    AddPage(model.TabSheet4, ExitPage());
    AddPage(model.TabSheet3, MorePage());
    AddPage(model.TabSheet2, ReadmePage());
    gtk_box_pack_start(GTK_BOX(client), notebook, FALSE, FALSE, 0);

    GtkWidget* bottom = BottomRow();
    SetMargins(bottom, left, model._BtnOK.Top - model.PageControl1.Top - model.PageControl1.Height,
               model.ClientWidth - model.Button1.Left - model.Button1.Width);
    gtk_box_pack_start(GTK_BOX(client), bottom, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), client);
  }

  // Title, author and web-site labels over the frame, the banner behind them or, when it hides the
  // title, in front; the two labels right-aligned at the same x.
  GtkWidget* Header() {
    GtkWidget* overlay = gtk_overlay_new();
    GtkWidget* shape = Bind(model.Shape1, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0));
    AddClass(shape, "shape1");
    gtk_container_add(GTK_CONTAINER(overlay), shape);
    GtkWidget* banner = Banner();
    // An overlay stacks its children in the order they are added. The banner goes in here to lie
    // beneath the labels, or at the end to cover them; exactly one of the two conditions holds, so
    // it is added once.
    if (!model.BannerInFront) gtk_overlay_add_overlay(GTK_OVERLAY(overlay), banner);

    GtkWidget* title = Bind(model.title_label, gtk_label_new(model.title_label.Caption.c_str()));
    AddClass(title, "title");
    gtk_label_set_xalign(GTK_LABEL(title), 0);
    gtk_label_set_ellipsize(GTK_LABEL(title), PANGO_ELLIPSIZE_END);
    PlaceInHeader(title, GTK_ALIGN_START, model.title_label);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), title);
    for (TDialogPart* part : {&model.AuthorLabel, &model.WebsiteLabel}) {
      GtkWidget* label = LinkLabel(*part, part->LinkLook ? "link-look" : nullptr);
      PlaceInHeader(label, GTK_ALIGN_END, *part);
      gtk_overlay_add_overlay(GTK_OVERLAY(overlay), label);
    }
    if (model.BannerInFront) gtk_overlay_add_overlay(GTK_OVERLAY(overlay), banner);
    return overlay;
  }

  // Offsets are counted from the frame, as the overlay begins at its corner. A right-aligned label
  // gets its margin from the fixed right edge instead of its Left: with a frame Left of 8 and
  // Width of 487, an edge at 476 leaves 8 + 487 - 476 = 19 pixels, whatever the caption's length.
  void PlaceInHeader(GtkWidget* widget, GtkAlign align, const TDialogPart& part) {
    gtk_widget_set_halign(widget, align);
    gtk_widget_set_valign(widget, GTK_ALIGN_START);
    const int start = part.Left - model.Shape1.Left;
    const int end = model.Shape1.Left + model.Shape1.Width - model.HeaderLabelsRight;
    SetMargins(widget, align == GTK_ALIGN_START ? start : 0, part.Top - model.Shape1.Top,
               align == GTK_ALIGN_END ? end : 0);
  }

  // The event box is made and bound even without a picture, so the part always has its widget; the
  // image inside then stays empty.
  GtkWidget* Banner() {
    GtkWidget* image = gtk_image_new();
    if (model.BannerPicture.HasGraphic()) {
      if (GdkPixbuf* picture = PixbufOf(model.BannerPicture)) {
        // Both sides are scaled to the part's size independently, so the picture's proportions are
        // not kept. The image widget takes its own reference, which is why both pixbufs can be
        // released below.
        GdkPixbuf* stretched = gdk_pixbuf_scale_simple(picture, model.BannerImage.Width, model.BannerImage.Height,
                                                       GDK_INTERP_BILINEAR);
        gtk_image_set_from_pixbuf(GTK_IMAGE(image), stretched);
        g_object_unref(stretched);
        g_object_unref(picture);
      }
    }
    // Without a window of its own the banner is drawn in the overlay's order: behind the labels
    // unless it was added after them.
    GtkWidget* box = Bind(model.BannerImage, gtk_event_box_new());
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    gtk_container_add(GTK_CONTAINER(box), image);
    g_signal_connect(box, "button-release-event", G_CALLBACK(OnBannerClick), this);
    if (model.BannerImage.HandCursor) {
      gtk_widget_add_events(box, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
      g_signal_connect(box, "enter-notify-event", G_CALLBACK(OnHandCursor), nullptr);
      g_signal_connect(box, "leave-notify-event", G_CALLBACK(OnHandCursor), nullptr);
    }
    return box;
  }

  // A label; one whose click opens its hint shows the hint as a link (hand cursor, underline).
  GtkWidget* LinkLabel(TDialogPart& part, const char* look) {
    GtkWidget* label = gtk_label_new(nullptr);
    // A link needs the hand cursor, an address and a caption; LinkLook plays no role here and
    // merely picks the style class in Header. The printf variant escapes its arguments, so a
    // caption such as "A & B" reaches the markup as "A &amp; B" instead of breaking it. Labels
    // that fail the test are set as plain text, which needs no escaping.
    if (part.HandCursor && !part.Hint.empty() && !part.Caption.empty()) {
      gchar* markup = g_markup_printf_escaped("<a href=\"%s\">%s</a>", part.Hint.c_str(), part.Caption.c_str());
      gtk_label_set_markup(GTK_LABEL(label), markup);
      g_free(markup);
      g_signal_connect(label, "activate-link", G_CALLBACK(OnLink), this);
    } else {
      gtk_label_set_text(GTK_LABEL(label), part.Caption.c_str());
    }
    if (look) AddClass(label, look);
    return Bind(part, label);
  }

  void AddPage(TDialogPart& tab, GtkWidget* content) {
    // Each page holds one panel filling it, with a lowered bevel.
    GtkWidget* panel = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(panel), GTK_SHADOW_IN);
    gtk_container_set_border_width(GTK_CONTAINER(panel), 2);
    gtk_container_add(GTK_CONTAINER(panel), content);
    GtkWidget* label = gtk_label_new(tab.Caption.c_str());
    // The frame is what gets bound, because GTK hides a tab together with its page's child; hiding
    // that frame in ApplyVisibility therefore removes the tab too.
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), Bind(tab, panel), label);
  }

  GtkWidget* Group(TDialogPart& part, GtkWidget* content) {
    GtkWidget* frame = Bind(part, gtk_frame_new(part.Caption.c_str()));
    gtk_container_add(GTK_CONTAINER(frame), content);
    return frame;
  }

  // The group's radio buttons one below the other, at the place of the first.
  GtkWidget* RadioGroup(std::initializer_list<TDialogPart*> radios, GtkWidget*& none) {
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    // The first button of a new group starts out active, so making the hidden one first leaves the
    // visible choices unmarked until Refresh runs. It has no "toggled" handler and so never
    // reaches the model, and it is exempt from gtk_widget_show_all, which would otherwise reveal
    // it.
    none = gtk_radio_button_new(nullptr);
    gtk_widget_set_no_show_all(none, TRUE);
    for (TDialogPart* part : radios) {
      GtkWidget* radio = gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(none),
                                                                         MnemonicText(part->Caption).c_str());
      g_signal_connect(radio, "toggled", G_CALLBACK(OnToggled), this);
      gtk_box_pack_start(GTK_BOX(column), Bind(*part, radio), FALSE, FALSE, 0);
    }
    // Reads the first entry without a check, so the list must not be empty.
    SetMargins(column, (*radios.begin())->Left, 2);
    // Packed although never seen: the column then owns the button, and it is destroyed along with
    // the window.
    gtk_box_pack_start(GTK_BOX(column), none, FALSE, FALSE, 0);
    return column;
  }

  GtkWidget* CheckBox(TDialogPart& part) {
    GtkWidget* box = gtk_check_button_new_with_mnemonic(MnemonicText(part.Caption).c_str());
    g_signal_connect(box, "toggled", G_CALLBACK(OnToggled), this);
    return Bind(part, box);
  }

  GtkWidget* NumberBox(TDialogPart& part) {
    // MinValue must not exceed MaxValue. The box starts at its minimum, and the part's real value
    // arrives with the first Refresh.
    GtkWidget* spin = gtk_spin_button_new_with_range(part.MinValue, part.MaxValue, 1);
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(spin), TRUE);
    gtk_entry_set_width_chars(GTK_ENTRY(spin), 4);
    // Enter in the box presses the window's default button, which BottomRow sets to OK.
    gtk_entry_set_activates_default(GTK_ENTRY(spin), TRUE);
    gtk_widget_set_halign(spin, GTK_ALIGN_END);
    g_signal_connect(spin, "value-changed", G_CALLBACK(OnSpin), this);
    spins.push_back(spin);
    return Bind(part, spin);
  }

  GtkWidget* ColorBox() {
    colors = gtk_list_store_new(4, GDK_TYPE_PIXBUF, G_TYPE_STRING, G_TYPE_UINT, G_TYPE_INT);
    for (const TNamedColor& named : BackcolorNames()) AddColorRow(-1, named.Name, named.Color, kNamedColor);
    // SelectColor relies on this row being the last. A position of -1 appends, so the named
    // colours keep the order of BackcolorNames().
    AddColorRow(-1, "Custom...", 0, kPickColor);
    colorBox = gtk_combo_box_new_with_model(GTK_TREE_MODEL(colors));
    GtkCellRenderer* swatch = gtk_cell_renderer_pixbuf_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(colorBox), swatch, FALSE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(colorBox), swatch, "pixbuf", kSwatchColumn);
    GtkCellRenderer* name = gtk_cell_renderer_text_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(colorBox), name, TRUE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(colorBox), name, "text", kNameColumn);
    gtk_widget_set_halign(colorBox, GTK_ALIGN_END);
    g_signal_connect(colorBox, "changed", G_CALLBACK(OnColor), this);
    return Bind(model.BackcolorCb, colorBox);
  }

  void AddColorRow(int position, const char* name, TColor color, ColorRow row) {
    GtkTreeIter iter;
    gtk_list_store_insert(colors, &iter, position);
    GdkPixbuf* swatch = row == kPickColor ? nullptr : Swatch(color);
    // The store copies the name and takes its own reference to the swatch; the closing -1 ends the
    // column list. The row that opens the chooser has no colour and gets a null swatch.
    gtk_list_store_set(colors, &iter, kSwatchColumn, swatch, kNameColumn, name, kColorColumn, guint(color), kRowColumn,
                       int(row), -1);
    if (swatch) g_object_unref(swatch);
  }

  // Selects the colour's name, or a custom row holding it.
  void SelectColor(TColor color) {
    GtkTreeModel* list = GTK_TREE_MODEL(colors);
    GtkTreeIter iter;
    int index = 0, custom = -1;
    for (bool more = gtk_tree_model_get_iter_first(list, &iter); more; more = gtk_tree_model_iter_next(list, &iter)) {
      guint value = 0;
      int row = 0;
      gtk_tree_model_get(list, &iter, kColorColumn, &value, kRowColumn, &row, -1);
      // Just named rows count as a match. A custom row of the same colour is removed and added
      // anew below, with the same result. When a name matches, an earlier custom row stays in the
      // list, so the user can still go back to it.
      if (row == kNamedColor && value == color) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(colorBox), index);
        return;
      }
      if (row == kCustomColor) custom = index;
      ++index;
    }
    // Dropping the old custom row first keeps at most one in the list.
    if (custom >= 0 && gtk_tree_model_iter_nth_child(list, &iter, nullptr, custom)) gtk_list_store_remove(colors, &iter);
    // With 3 named colours and "Custom..." there are 4 rows, so last is 3: the new row goes in at
    // index 3, "Custom..." moves to 4, and 3 becomes the selection. The count has to be taken
    // after the removal, or the index would be one too high.
    const int last = gtk_tree_model_iter_n_children(list, nullptr) - 1;  // before "Custom..."
    AddColorRow(last, "Custom", color, kCustomColor);
    gtk_combo_box_set_active(GTK_COMBO_BOX(colorBox), last);
  }

  GtkWidget* OptionsPage() {
    TDistributeConfigModel& m = model;
    GtkWidget* page = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* left = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    SetMargins(left, m.FlatGroupBox1.Left, m.FlatGroupBox1.Top);
    gtk_box_pack_start(GTK_BOX(left), Group(m.FlatGroupBox1, RadioGroup({&m.OptimizationRadio, &m.OriginalRadio, &m.StretchRadio}, noSize)),
                       FALSE, FALSE, 0);
    GtkWidget* order = Group(m.FlatGroupBox2, RadioGroup({&m.NormalizeRadio, &m.RandomizeRadio, &m.IntelliRadio}, noOrder));
    // The left column already starts at the first group's top, so this margin is just the gap
    // between the bottom of the first group and the top of the second.
    gtk_widget_set_margin_top(order, m.FlatGroupBox2.Top - m.FlatGroupBox1.Top - m.FlatGroupBox1.Height);
    gtk_box_pack_start(GTK_BOX(left), order, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), left, FALSE, FALSE, 0);

    GtkWidget* right = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // The left column has used up its own margin and width by now, so the start margin is the gap
    // between the two columns of groups.
    SetMargins(right, m.FlatGroupBox5.Left - m.FlatGroupBox1.Left - m.FlatGroupBox1.Width, m.FlatGroupBox5.Top);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    // The boxes are wider than the dialog's own, so they use the room right of them.
    SetMargins(grid, m.Label5.Left - 4, m.Label6.Top - m.Label5.Top - m.IntervalEdit.Height - 4, 8);
    int row = 0;
    // A braced list is evaluated from left to right, so the boxes are created in row order. Each
    // label is paired with its box because it cannot take the focus itself: its mnemonic letter
    // has to be pointed at the box.
    for (auto [label, box] : {std::pair{&m.Label5, ColorBox()}, std::pair{&m.Label6, NumberBox(m.IntervalEdit)},
                              std::pair{&m.Label7, NumberBox(m.SpeedEdit)}}) {
      GtkWidget* caption = Bind(*label, gtk_label_new_with_mnemonic(MnemonicText(label->Caption).c_str()));
      gtk_label_set_mnemonic_widget(GTK_LABEL(caption), box);
      gtk_label_set_xalign(GTK_LABEL(caption), 0);
      gtk_widget_set_hexpand(caption, TRUE);
      gtk_grid_attach(GTK_GRID(grid), caption, 0, row, 1, 1);
      // The row number moves on here, after the caption and its box have both used it.
      gtk_grid_attach(GTK_GRID(grid), box, 1, row++, 1, 1);
    }
    gtk_box_pack_start(GTK_BOX(right), Group(m.FlatGroupBox5, grid), FALSE, FALSE, 0);
    GtkWidget* music = CheckBox(m.PlayMusicCheck);
    SetMargins(music, m.PlayMusicCheck.Left - m.FlatGroupBox5.Left,
               m.PlayMusicCheck.Top - m.FlatGroupBox5.Top - m.FlatGroupBox5.Height);
    gtk_box_pack_start(GTK_BOX(right), music, FALSE, FALSE, 0);
    GtkWidget* captions = CheckBox(m.CaptionCheck);
    SetMargins(captions, m.CaptionCheck.Left - m.FlatGroupBox5.Left,
               m.CaptionCheck.Top - m.PlayMusicCheck.Top - m.PlayMusicCheck.Height);
    gtk_box_pack_start(GTK_BOX(right), captions, FALSE, FALSE, 0);
    // Read only, but selectable, so a path can be copied.
    GtkWidget* folders = Bind(m.FoldersLabel, gtk_label_new(m.FoldersLabel.Caption.c_str()));
    gtk_label_set_selectable(GTK_LABEL(folders), TRUE);
    gtk_label_set_ellipsize(GTK_LABEL(folders), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(GTK_LABEL(folders), 0);
    SetMargins(folders, m.FoldersLabel.Left - m.FlatGroupBox5.Left,
               m.FoldersLabel.Top - m.CaptionCheck.Top - m.CaptionCheck.Height);
    gtk_box_pack_start(GTK_BOX(right), folders, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), right, FALSE, FALSE, 0);
    return page;
  }

  GtkWidget* ExitPage() {
    TDistributeConfigModel& m = model;
    GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    SetMargins(column, m.MouseMoveCheck.Left, 4);
    for (TDialogPart* part : {&m.MouseMoveCheck, &m.MousePressCheck, &m.KeyboardCheck})
      gtk_box_pack_start(GTK_BOX(column), CheckBox(*part), FALSE, FALSE, 0);
    GtkWidget* group = Group(m.FlatGroupBox6, column);
    gtk_widget_set_halign(group, GTK_ALIGN_START);
    SetMargins(group, m.FlatGroupBox6.Left, m.FlatGroupBox6.Top);
    gtk_box_pack_start(GTK_BOX(page), group, FALSE, FALSE, 0);
    // Holds the bottom edge of what has been placed so far, a check box counting as 17 pixels
    // high. With a group at Top 8 and Height 90 it starts at 98; a box at 106 gets a margin of 8
    // and moves it to 123, and the next one at 130 gets 7. The parts must be listed from top to
    // bottom without overlap, as GTK margins are not meant to be negative.
    int below = m.FlatGroupBox6.Top + m.FlatGroupBox6.Height;
    for (TDialogPart* part : {&m.ShowCursorCheck, &m.EscKeyCheck}) {
      GtkWidget* box = CheckBox(*part);
      gtk_widget_set_halign(box, GTK_ALIGN_START);
      SetMargins(box, part->Left, part->Top - below);
      gtk_box_pack_start(GTK_BOX(page), box, FALSE, FALSE, 0);
      below = part->Top + 17;
    }
    return page;
  }

  GtkWidget* MorePage() {
    TDistributeConfigModel& m = model;
    GtkWidget* page = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    SetMargins(column, m.FillScreenCheck.Left, m.FillScreenCheck.Top);
    // Starts at the first box's own top because the column's margin already covers that distance;
    // the first box thus gets a margin of 0.
    int below = m.FillScreenCheck.Top;
    for (TDialogPart* part : {&m.FillScreenCheck, &m.BackdropBlurCheck, &m.PanZoomCheck, &m.KeyControlCheck}) {
      GtkWidget* box = CheckBox(*part);
      gtk_widget_set_halign(box, GTK_ALIGN_START);
      gtk_widget_set_margin_top(box, part->Top - below);
      gtk_box_pack_start(GTK_BOX(column), box, FALSE, FALSE, 0);
      below = part->Top + 17;
    }
    gtk_box_pack_start(GTK_BOX(page), column, FALSE, FALSE, 0);
    GtkWidget* source = Group(m.FlatGroupBox7, RadioGroup({&m.CaptionNameRadio, &m.CaptionDateRadio, &m.CaptionTitleRadio}, noSource));
    // Replaces the size request made by Bind inside Group, so it must come after it: the width
    // stays, while -1 lets the height follow the radio buttons.
    gtk_widget_set_size_request(source, m.FlatGroupBox7.Width, -1);
    gtk_widget_set_halign(source, GTK_ALIGN_END);
    gtk_widget_set_valign(source, GTK_ALIGN_START);
    SetMargins(source, 0, m.FlatGroupBox7.Top, m.PageControl1.Width - m.FlatGroupBox7.Left - m.FlatGroupBox7.Width);
    gtk_box_pack_end(GTK_BOX(page), source, FALSE, FALSE, 0);
    return page;
  }

  GtkWidget* ReadmePage() {
    GtkWidget* text = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(text), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_NONE);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(text), 2);
    const std::string& readme = model.memo1.Caption;
    // GTK expects the text to be valid UTF-8.
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text)), readme.data(), gint(readme.size()));
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text)), &start);
    // Setting the text leaves the cursor behind the last character; moving it to the start makes
    // the keyboard begin at the top of the readme.
    gtk_text_buffer_place_cursor(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text)), &start);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_ALWAYS, GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
    gtk_container_add(GTK_CONTAINER(scroller), Bind(model.memo1, text));
    return scroller;
  }

  GtkWidget* BottomRow() {
    TDistributeConfigModel& m = model;
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* powered = Bind(m._Texttarnix, gtk_label_new(m._Texttarnix.Caption.c_str()));
    AddClass(powered, "grey");
    gtk_widget_set_margin_start(powered, m._Texttarnix.Left - m.PageControl1.Left);
    GtkWidget* maker = LinkLabel(m._TextWebsite, "maker-link");
    gtk_widget_set_margin_start(maker, 4);
    for (GtkWidget* label : {powered, maker}) {
      gtk_widget_set_valign(label, GTK_ALIGN_CENTER);
      gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
    }
    GtkWidget* ok = Bind(m._BtnOK, gtk_button_new_with_mnemonic(MnemonicText(m._BtnOK.Caption).c_str()));
    cancel = Bind(m.Button1, gtk_button_new_with_mnemonic(MnemonicText(m.Button1.Caption).c_str()));
    gtk_widget_set_margin_start(cancel, m.Button1.Left - m._BtnOK.Left - m._BtnOK.Width);
    g_signal_connect(ok, "clicked", G_CALLBACK(OnOk), this);
    g_signal_connect(cancel, "clicked", G_CALLBACK(OnCancel), this);
    gtk_widget_set_can_default(ok, TRUE);
    // Needs the window to exist and the button to be marked as able to be the default, so Build
    // creates the window first and the line above must stay before this one.
    gtk_window_set_default(GTK_WINDOW(window), ok);
    // Packing from the end fills the row from right to left, so Cancel goes in first to stand at
    // the far right with OK on its left.
    gtk_box_pack_end(GTK_BOX(row), cancel, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(row), ok, FALSE, FALSE, 0);
    return row;
  }

  // Puts the model's state on the widgets without calling back into the model.
  void Refresh() {
    syncing = true;
    // A radio button is touched only when it is checked: GTK then clears the rest of its group by
    // itself, whereas it will not clear the active button of a group directly. Check boxes are set
    // both ways.
    for (auto [part, widget] : parts) {
      gtk_widget_set_sensitive(widget, part->Enabled);
      if (part->Kind == TPartKind::Check || (part->Kind == TPartKind::Radio && part->Checked))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), part->Checked);
      else if (part->Kind == TPartKind::NumberBox)
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(widget), part->Value);
    }
    // A group without any choice is a real state: ticking "Fill the screen" clears the three size
    // radios in the model. The hidden member then takes the mark, which is the one way to make GTK
    // show all three empty.
    const auto none = [](std::initializer_list<const TDialogPart*> radios) {
      for (const TDialogPart* radio : radios)
        if (radio->Checked) return false;
      return true;
    };
    TDistributeConfigModel& m = model;
    if (none({&m.OptimizationRadio, &m.OriginalRadio, &m.StretchRadio}))
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(noSize), TRUE);
    if (none({&m.NormalizeRadio, &m.RandomizeRadio, &m.IntelliRadio}))
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(noOrder), TRUE);
    if (none({&m.CaptionNameRadio, &m.CaptionDateRadio, &m.CaptionTitleRadio}))
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(noSource), TRUE);
    // Must stay inside the syncing section, since changing the selection emits "changed" and would
    // lead into OnColor.
    SelectColor(TColor(m.BackcolorCb.Value));
    syncing = false;
  }

  // Hides what the model hides; a page whose tab is hidden stays reachable only as the selected page.
  void ApplyVisibility() {
    int pagesShown = 0;
    for (auto [part, widget] : parts) {
      if (part->Kind != TPartKind::Page) gtk_widget_set_visible(widget, part->Visible);
      else if (part->Visible) ++pagesShown;
    }
    // Pages are left to this loop because the selected one must stay visible even when its tab is
    // meant to be hidden. If no page wants a tab, the whole tab bar goes and the selected page
    // stands alone.
    const std::vector<TDialogPart*> pages = model.Pages();
    for (int i = 0; i < int(pages.size()); ++i)
      gtk_widget_set_visible(gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook), i),
                             pages[size_t(i)]->Visible || i == model.ActivePage);
    gtk_notebook_set_show_tabs(GTK_NOTEBOOK(notebook), pagesShown > 0);
    // Has to follow the loop, as a notebook refuses to switch to a page whose child is hidden.
    gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), model.ActivePage);
  }

  // Meant to run once per view, as Build creates a new window and adds to the parts list each
  // time. The model is filled first because Build reads captions, sizes and hints from it, and
  // ApplyVisibility comes after gtk_widget_show_all, which would otherwise bring hidden parts
  // back.
  void Show() {
    model.FormShow();
    Build();
    Refresh();
    gtk_widget_show_all(window);
    ApplyVisibility();
    // Connected only now: building the notebook selects its first page on the way.
    g_signal_connect(notebook, "switch-page", G_CALLBACK(OnSwitchPage), this);
    gtk_window_set_focus(GTK_WINDOW(window), cancel);
    gtk_window_present(GTK_WINDOW(window));
  }

  // Hides the window and ends the main loop, which lets ShowModal return; the widgets live on
  // until the view is destroyed.
  void Close() {
    gtk_widget_hide(window);
    gtk_main_quit();
  }

  void Open(const std::string& address) {
    // When a process was started, the watch collects its exit status once it ends; otherwise it
    // would linger as a zombie while the dialog is open. With no process there is nothing to wait
    // for.
    if (const auto pid = ShellOpen(address))
      g_child_watch_add(*pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
  }

  void ShowError(const std::string& message) {
    // The message is passed through "%s" so that a percent sign in it, as in "100% full", is shown
    // and not read as a format.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(window), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(box), model.Caption.c_str());
    RunDialog(box);
    gtk_widget_destroy(box);
  }

  static void OnToggled(GtkToggleButton* button, View* v) {
    TDialogPart* part = PartOf(button);
    const bool active = gtk_toggle_button_get_active(button);
    // A radio group reports the button that lost its mark too; the one that gained it decides.
    if (v->syncing || !part || (part->Kind == TPartKind::Radio && !active)) return;
    // One click can change other parts too, such as the exit boxes that ShowCursorCheck greys, so
    // the whole model is put back on the widgets afterwards.
    v->model.SetChecked(*part, active);
    v->Refresh();
  }

  static void OnSpin(GtkSpinButton* spin, View* v) { PartOf(spin)->Value = gtk_spin_button_get_value_as_int(spin); }

  static void OnColor(GtkComboBox* box, View* v) {
    GtkTreeIter iter;
    // The combo box also reports a change when it has no active row, for instance after that row
    // was removed; there is no colour to take then.
    if (v->syncing || !gtk_combo_box_get_active_iter(box, &iter)) return;
    guint color = 0;
    int row = 0;
    gtk_tree_model_get(GTK_TREE_MODEL(v->colors), &iter, kColorColumn, &color, kRowColumn, &row, -1);
    TDialogPart& part = v->model.BackcolorCb;
    if (row == kPickColor) {
      GtkWidget* chooser = gtk_color_chooser_dialog_new("Custom Color", GTK_WINDOW(v->window));
      gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(chooser), FALSE);
      const TColor old = TColor(part.Value);
      // The chooser works with channels from 0 to 1. On the way back 0.5 * 255 = 127.5 rounds to
      // 128, and a byte that went out as 128 / 255 returns as 128, so reopening the chooser does
      // not shift a colour.
      const GdkRGBA current{GetRValue(old) / 255.0, GetGValue(old) / 255.0, GetBValue(old) / 255.0, 1.0};
      gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(chooser), &current);
      if (RunDialog(chooser) == GTK_RESPONSE_OK) {
        GdkRGBA chosen;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(chooser), &chosen);
        const auto byte = [](double c) { return uint8_t(std::lround(c * 255)); };
        part.Value = int32_t(RGB(byte(chosen.red), byte(chosen.green), byte(chosen.blue)));
      }
      gtk_widget_destroy(chooser);
      v->Refresh();  // shows the new colour, or the old one again
      return;
    }
    // Named and custom rows both carry their colour in the list, so it is stored directly; the
    // combo box already shows the chosen row and needs no Refresh.
    part.Value = int32_t(color);
  }

  static void OnSwitchPage(GtkNotebook*, GtkWidget*, guint page, View* v) { v->model.ActivePage = int32_t(page); }

  static gboolean OnLink(GtkLabel* label, gchar*, View* v) {
    v->model.Click(*PartOf(label));
    return TRUE;  // opened by the dialog's own rules, not by GTK's
  }

  static gboolean OnBannerClick(GtkWidget* box, GdkEventButton* event, View* v) {
    if (event->button == GDK_BUTTON_PRIMARY) v->model.Click(v->model.BannerImage);
    return TRUE;
  }

  // The hand cursor while the pointer is over the banner.
  static gboolean OnHandCursor(GtkWidget* widget, GdkEventCrossing* event, gpointer) {
    // The event box has no visible window, so the window used here is its parent's. A null cursor
    // on leaving makes it inherit again; without that the hand would stay over the rest of the
    // dialog.
    GdkCursor* hand =
        event->type == GDK_ENTER_NOTIFY ? gdk_cursor_new_from_name(gtk_widget_get_display(widget), "pointer") : nullptr;
    gdk_window_set_cursor(gtk_widget_get_window(widget), hand);
    if (hand) g_object_unref(hand);
    return FALSE;
  }

  static void OnOk(GtkButton*, View* v) {
    // Digits still being typed are not in the part yet. The update emits "value-changed", OnSpin
    // stores the number, and only then may the click below save the settings.
    for (GtkWidget* spin : v->spins) gtk_spin_button_update(GTK_SPIN_BUTTON(spin));  // takes typed digits
    v->model.Click(v->model._BtnOK);
    // The model stays open when the preferences could not be written, so the dialog remains with
    // the user's choices in place.
    if (v->model.Closed()) v->Close();
  }

  // OnKey and the signal path in ShowModal call this with a null button, so that argument must
  // stay unused.
  static void OnCancel(GtkButton*, View* v) {
    v->model.Click(v->model.Button1);
    v->Close();
  }

  static gboolean OnDelete(GtkWidget*, GdkEvent*, View* v) {
    v->model.Button1Click();
    v->Close();
    // Returning TRUE keeps GTK from destroying the window, which the view's destructor still
    // expects to own.
    return TRUE;
  }

  static gboolean OnKey(GtkWidget*, GdkEventKey* event, View* v) {
    // Other keys are passed on with FALSE, so typing, mnemonics and Enter keep working.
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    OnCancel(nullptr, v);
    return TRUE;
  }
};

TDistributeConfigForm::TDistributeConfigForm() : view_(std::make_unique<View>()) {}
// Defined here because destroying the unique_ptr needs the complete View type.
TDistributeConfigForm::~TDistributeConfigForm() = default;

void TDistributeConfigForm::ShowModal() {
  // The window is up before the loop starts, and gtk_main then blocks until Close. The signal
  // handler is a local, so it is in force just for the time the dialog runs.
  view_->Show();
  // A signal ends the dialog as Cancel does, closing an error box or colour chooser open over it;
  // the watcher only hands it on to GTK's thread.
  ShutdownHandler cancelOnSignal([this](int) {
    g_idle_add(
        [](gpointer view) -> gboolean {
          // Boxes open over the dialog run nested loops, so they are ended before the dialog
          // itself is cancelled. The callback removes itself after one run.
          EndDialogs();
          View::OnCancel(nullptr, static_cast<View*>(view));
          return G_SOURCE_REMOVE;
        },
        view_.get());
  });
  gtk_main();
}

void RunSettingsDialog() {
  // The program reads and writes its files in the C locale; GTK needs none of its own here.
  gtk_disable_setlocale();
  // The locale call above has to come before this one, since initialising GTK is what would set
  // the locale. Without a display the function throws before any widget exists.
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("the settings dialog needs a display, and none can be opened");
  GtkCssProvider* style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, kStyle, -1, nullptr);
  // The screen keeps its own reference to the style, so the local one can be released right after.
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(style);
  {
    // The inner block destroys the form, and with it the widgets that use fonts, before the font
    // map and Fontconfig's data are released below.
    TDistributeConfigForm form;
    form.ShowModal();
  }
  // The font map holds the fonts the dialog used until it is let go.
  pango_cairo_font_map_set_default(nullptr);
  // Comes last because the font map draws on Fontconfig's data and must be let go first.
  FcFini();
}

}  // namespace tarnix

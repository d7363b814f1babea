/*
 * Builds a widget for each option key and keeps widgets and project in step. AddControl chooses
 * the widget by the key's type and records it in controls; from then on ShowValues carries values
 * from the project to the widgets, and Changed, with ValueOf, carries one back. Values travel as
 * text in both directions, numbers written in decimal. The showing flag keeps the signals that
 * ShowValues sets off from being taken for edits.
 */
#include "tools/maker/OptionsPage.h"

#include <gtk/gtk.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/base/IntegerText.h"
#include "tools/maker/MakerGtk.h"
#include "tools/maker/MakerOptions.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/MakerWindow.h"

namespace tarnix {

struct OptionsPage::View {
  explicit View(MakerWindow& w) : window(w), project(w.Project()) {
    Build();
    listener = project.Subscribe([this](MakerChange change) {
      if (change == MakerChange::Options || change == MakerChange::Pictures) ShowValues();
    });
    ShowValues();
  }
  ~View() {
    project.Unsubscribe(listener);
    g_object_unref(page);
  }

  // key points to the entry that OptionGroups names and is not owned, so that entry must outlive
  // the page. choices is read for Byte and Integer keys: true for a combo box whose row ids are
  // the numbers, false for a spin button.
  struct Control {
    const SettingKey* key;
    GtkWidget* widget;
    bool choices;
  };

  MakerWindow& window;
  MakerProject& project;
  GtkWidget* page = nullptr;
  std::vector<Control> controls;
  int listener = 0;
  bool showing = false;

  void Build() {
    GtkWidget* columns = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(columns), 12);
    gtk_grid_set_row_spacing(GTK_GRID(columns), 12);
    gtk_container_set_border_width(GTK_CONTAINER(columns), 8);
    // Two neighbouring groups share a grid row: groups 0, 1, 2 and 3 land at column and row (0,0),
    // (1,0), (0,1) and (1,1).
    int index = 0;
    for (const OptionGroup& group : OptionGroups()) {
      GtkWidget* frame = gtk_frame_new(group.title);
      GtkWidget* grid = gtk_grid_new();
      gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
      gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
      gtk_container_set_border_width(GTK_CONTAINER(grid), 6);
      int row = 0;
      for (const SettingKey* key : group.keys) AddControl(grid, row++, *key);
      gtk_container_add(GTK_CONTAINER(frame), grid);
      gtk_widget_set_valign(frame, GTK_ALIGN_START);
      gtk_widget_set_hexpand(frame, TRUE);
      gtk_widget_set_size_request(frame, 400, -1);
      // Two columns, filled top to bottom by the order of the groups.
      gtk_grid_attach(GTK_GRID(columns), frame, index % 2, index / 2, 1, 1);
      ++index;
    }
    page = Scrolled(columns);
    // The two columns fit the window's width, their labels wrapping; only the height scrolls.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(page), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    g_object_ref_sink(page);
  }

  void AddControl(GtkWidget* grid, int row, const SettingKey& key) {
    const std::string label = OptionLabel(key);
    const std::string hint = std::string(key.section) + "." + key.name + ": " + key.meaning;
    const std::vector<std::pair<int32_t, std::string>> choices = OptionChoices(key);
    GtkWidget* widget = nullptr;
    // A tick box carries its label itself and spans both grid columns; the other types get a label
    // of their own in the first.
    bool withLabel = true;
    switch (key.Type()) {
      case SettingType::Boolean:
        widget = gtk_check_button_new_with_label(label.c_str());
        Wrap(gtk_bin_get_child(GTK_BIN(widget)), 50);
        g_signal_connect(widget, "toggled", G_CALLBACK(OnChanged), this);
        withLabel = false;
        break;
      case SettingType::Byte:
      case SettingType::Integer:
        if (!choices.empty()) {
          widget = gtk_combo_box_text_new();
          // Long choices are cut short in the closed box; the open list and the hint show them whole.
          GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget));
          for (GList* cell = cells; cell; cell = cell->next)
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", 24, nullptr);
          g_list_free(cells);
          // The row's id is its number as text, so that ShowValues can pick a row by value and
          // ValueOf can return the id unchanged.
          for (const auto& [number, words] : choices)
            gtk_combo_box_text_append(GTK_COMBO_BOX_TEXT(widget), std::to_string(number).c_str(), words.c_str());
          g_signal_connect(widget, "changed", G_CALLBACK(OnChanged), this);
        } else {
          const SettingKey::Range range = key.Allowed();
          widget = gtk_spin_button_new_with_range(range.low, range.high, 1);
          gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(widget), TRUE);
          gtk_entry_set_width_chars(GTK_ENTRY(widget), 8);
          gtk_widget_set_halign(widget, GTK_ALIGN_START);
          g_signal_connect(widget, "value-changed", G_CALLBACK(OnChanged), this);
        }
        break;
      case SettingType::Colour:
        widget = gtk_color_button_new();
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        // color-set comes only from a choice made by the person, not from
        // gtk_color_chooser_set_rgba.
        g_signal_connect(widget, "color-set", G_CALLBACK(OnChanged), this);
        break;
      case SettingType::Text:
      case SettingType::EffectList:
        widget = gtk_entry_new();
        // Applied on Enter or on leaving the entry, not at each key, so a half-typed list is not
        // put to the project.
        g_signal_connect(widget, "activate", G_CALLBACK(OnChanged), this);
        g_signal_connect(widget, "focus-out-event", G_CALLBACK(OnFocusOut), this);
        break;
    }
    gtk_widget_set_tooltip_text(widget, hint.c_str());
    if (withLabel) {
      GtkWidget* text = MnemonicLabel(label.c_str(), widget);
      // An underscore in an option's label is plain text here, not the mark of a shortcut key.
      gtk_label_set_use_underline(GTK_LABEL(text), FALSE);
      Wrap(text, 26);
      gtk_widget_set_hexpand(widget, TRUE);
      gtk_grid_attach(GTK_GRID(grid), text, 0, row, 1, 1);
      gtk_grid_attach(GTK_GRID(grid), widget, 1, row, 1, 1);
    } else {
      gtk_grid_attach(GTK_GRID(grid), widget, 0, row, 2, 1);
    }
    controls.push_back({&key, widget, !choices.empty()});
  }

  static void Wrap(GtkWidget* label, int chars) {
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_width_chars(GTK_LABEL(label), chars);
    gtk_label_set_max_width_chars(GTK_LABEL(label), chars);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
  }

  // Every control shows the value the saver gets now.
  void ShowValues() {
    // Setting a toggle, combo box or spin button to another value emits the signal that OnChanged
    // listens to, so signals are ignored until all controls are filled.
    showing = true;
    for (const Control& control : controls) {
      const std::string value = project.OptionValue(*control.key);
      int32_t number = 0;
      // The outcome is not tested, as texts and effect lists need not be numbers; those types use
      // value itself below.
      TryParseInteger(value, number);
      switch (control.key->Type()) {
        case SettingType::Boolean:
          gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control.widget), number != 0);
          break;
        case SettingType::Byte:
        case SettingType::Integer:
          if (control.choices)
            gtk_combo_box_set_active_id(GTK_COMBO_BOX(control.widget), std::to_string(number).c_str());
          else
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(control.widget), number);
          break;
        // 0xFF8000, for instance, gives red 0, green 128 / 255 and blue 1.
        case SettingType::Colour: {
          // Colours are $BBGGRR.
          const GdkRGBA rgba{(number & 0xFF) / 255.0, ((number >> 8) & 0xFF) / 255.0, ((number >> 16) & 0xFF) / 255.0,
                             1.0};
          gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(control.widget), &rgba);
          break;
        }
        case SettingType::Text:
        case SettingType::EffectList:
          gtk_entry_set_text(GTK_ENTRY(control.widget), value.c_str());
          break;
      }
    }
    showing = false;
  }

  // The reverse of ShowValues. The text has to take the form that OptionValue gives, or the
  // comparison in Changed would see a difference where there is none.
  std::string ValueOf(const Control& control) const {
    switch (control.key->Type()) {
      case SettingType::Boolean:
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control.widget)) ? "1" : "0";
      case SettingType::Byte:
      case SettingType::Integer:
        if (control.choices) {
          const gchar* id = gtk_combo_box_get_active_id(GTK_COMBO_BOX(control.widget));
          return id ? id : "";
        }
        return std::to_string(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(control.widget)));
      case SettingType::Colour: {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(control.widget), &rgba);
        // Rounded, since a channel such as 128 / 255 may come back a hair below 128 when
        // multiplied, and cutting it off would give 127.
        const auto channel = [](double value) { return int32_t(std::lround(value * 255)); };
        // Full red with green at 128 and no blue gives 255 | 32768 = 33023.
        return std::to_string(channel(rgba.red) | channel(rgba.green) << 8 | channel(rgba.blue) << 16);
      }
      case SettingType::Text:
      case SettingType::EffectList:
        return gtk_entry_get_text(GTK_ENTRY(control.widget));
    }
    return {};
  }

  void Changed(GtkWidget* widget) {
    if (showing) return;
    for (const Control& control : controls) {
      if (control.widget != widget) continue;
      const std::string value = ValueOf(control);
      // Leaving an entry calls this even when nothing was typed; an equal value ends here, so the
      // project is not changed for nothing.
      if (value == project.OptionValue(*control.key)) return;
      try {
        project.SetOption(*control.key, value);
      } catch (const TMakerError& error) {
        window.Say(error.what(), true);
        // Puts back the value the project still holds in place of the refused one.
        ShowValues();
      }
      return;
    }
  }

  static void OnChanged(GtkWidget* widget, View* v) { v->Changed(widget); }
  static gboolean OnFocusOut(GtkWidget* widget, GdkEvent*, View* v) {
    v->Changed(widget);
    // FALSE lets the entry go on with its own handling of the lost focus.
    return FALSE;
  }
};

OptionsPage::OptionsPage(MakerWindow& window) : view_(std::make_unique<View>(window)) {}
OptionsPage::~OptionsPage() = default;
GtkWidget* OptionsPage::Widget() { return view_->page; }

}  // namespace tarnix

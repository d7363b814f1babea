#pragma once
// Small GTK pieces the maker's window and pages share.
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace tarnix {

// `text` with the characters Pango markup gives meaning to written as entities.
std::string Escaped(const std::string& text);

// A label whose underlined letter moves the focus to `target`.
GtkWidget* MnemonicLabel(const char* text, GtkWidget* target);

// A button with an underlined letter at the end of `box`, calling `clicked` with `data`; `tip`, when
// given, shows when the pointer rests on it.
GtkWidget* AddButton(GtkWidget* box, const char* text, GCallback clicked, gpointer data, const char* tip = nullptr);

// `child` in a scrolled window that fills what it is given.
GtkWidget* Scrolled(GtkWidget* child);

enum class FileFilter { None, Pictures, Music, Savers, Texts, Videos };

// The paths a file chooser returns (none when cancelled). A saver chosen for saving without an
// extension gets ".scr"; a video is chosen to be rendered.
std::vector<std::string> ChooseFiles(GtkWindow* parent, const char* title, GtkFileChooserAction action, bool many,
                                     FileFilter filter, const std::string& suggested = "");

}  // namespace tarnix

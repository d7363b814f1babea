/*
 * Shows the project's pictures as a list with thumbnails, and edits their order, captions,
 * intervals and own styles through MakerProject. A change in the model queues one Refill in idle
 * time, which builds a new store in the model's order, so a row's index is then also the picture's
 * index. Thumbnails come separately: Refill asks ThumbnailQueue for them, its worker announces
 * finished ones, and TakeThumbnails puts them in on the window's thread, a portion per turn,
 * keeping each by its path. Dragging works the other way round: the view moves the row first and
 * AfterDrag then tells the model.
 */
#include "tools/maker/PicturesPage.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <list>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "toolkit/gfx/Pixbuf.h"
#include "tools/maker/MakerGtk.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/MakerWindow.h"
#include "tools/maker/ThumbnailQueue.h"

namespace tarnix {
namespace {

constexpr int32_t kThumbnailSize = 64;
// Thumbnails put into the list per turn of the main loop, so that input is answered between.
constexpr size_t kThumbnailsPerTurn = 200;

// The order must match the types listed in NewStore; kColumns stays last, as it is the number of
// columns.
enum Column { kThumbColumn, kNumberColumn, kNameColumn, kCaptionColumn, kIntervalColumn, kStylesColumn, kColumns };

}  // namespace

struct PicturesPage::View {
  explicit View(MakerWindow& w)
      : window(w),
        project(w.Project()),
        thumbnails(std::make_unique<ThumbnailQueue>(kThumbnailSize, [this] { ThumbnailsReady(); })) {
    // Widgets first, then the listener, then the first filling: Refill needs the list, and it is
    // also where thumbnails are first asked for.
    Build();
    listener = project.Subscribe([this](MakerChange change) {
      if (change == MakerChange::Pictures) ScheduleRefill();
    });
    Refill();
  }

  ~View() {
    project.Unsubscribe(listener);
    thumbnails.reset();  // the worker is joined: no further ready call
    g_idle_remove_by_data(this);
    // The cache owns one reference to each image; rows showing it hold their own.
    for (auto& [path, pixbuf] : pixbufs) g_object_unref(pixbuf);
    g_object_unref(store);
    g_object_unref(page);
  }

  MakerWindow& window;
  MakerProject& project;
  std::unique_ptr<ThumbnailQueue> thumbnails;
  // Set by the worker and cleared on the window's thread, hence atomic; while it is true an idle
  // call is on its way and no second one is added.
  std::atomic<bool> thumbnailsQueued = false;
  int listener = 0;
  // Images by path, kept across refills, so that moving or captioning a picture does not make its
  // thumbnail again. Each entry is an owned reference.
  std::map<std::string, GdkPixbuf*> pixbufs;
  GtkWidget* page = nullptr;
  GtkListStore* store = nullptr;
  GtkWidget* list = nullptr;
  GtkWidget* caption = nullptr;
  GtkWidget* interval = nullptr;
  GtkWidget* styles = nullptr;
  GtkWidget* count = nullptr;
  GtkWidget* pathEntry = nullptr;
  // True from a change until the refill; the rows may then differ from Pictures(), so a picture's
  // index must not be used to find a row.
  bool refillQueued = false;
  // Mutes the selection and row-deleted handlers while Refill swaps the store.
  bool filling = false;
  int editing = -1;  // the picture the fields below the list show
  // Row that the next Refill selects in place of the present selection; -1 keeps the selection.
  // Used once.
  int selectAfterRefill = -1;

  void Build() {
    page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    g_object_ref_sink(page);
    gtk_container_set_border_width(GTK_CONTAINER(page), 8);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    AddButton(buttons, "Add _pictures...", G_CALLBACK(OnAddFiles), this);
    AddButton(buttons, "Add _folder...", G_CALLBACK(OnAddFolder), this);
    AddButton(buttons, "_Link folder...", G_CALLBACK(OnLinkFolder), this);
    AddButton(buttons, "_Remove", G_CALLBACK(OnRemove), this);
    AddButton(buttons, "Move _up", G_CALLBACK(OnUp), this);
    AddButton(buttons, "Move do_wn", G_CALLBACK(OnDown), this);
    count = gtk_label_new(nullptr);
    gtk_box_pack_end(GTK_BOX(buttons), count, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), buttons, FALSE, FALSE, 0);

    // A path typed whole, for those who know where their pictures are (and for the keyboard).
    GtkWidget* typed = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    pathEntry = gtk_entry_new();
    gtk_widget_set_hexpand(pathEntry, TRUE);
    gtk_entry_set_placeholder_text(GTK_ENTRY(pathEntry), "a picture or a folder; Enter adds it (a folder's pictures are copied into the saver)");
    g_signal_connect(pathEntry, "activate", G_CALLBACK(OnPathTyped), this);
    gtk_box_pack_start(GTK_BOX(typed), MnemonicLabel("Add by pat_h:", pathEntry), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(typed), pathEntry, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(page), typed, FALSE, FALSE, 0);

    store = NewStore();
    list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The view moves dragged rows within the store by itself; the project learns of it in
    // AfterDrag.
    gtk_tree_view_set_reorderable(GTK_TREE_VIEW(list), TRUE);
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), GTK_SELECTION_MULTIPLE);
    GtkCellRenderer* thumb = gtk_cell_renderer_pixbuf_new();
    // One height for each row, with or without an image, which fixed-height mode below relies on.
    gtk_cell_renderer_set_fixed_size(thumb, kThumbnailSize + 4, kThumbnailSize + 4);
    AddColumn("", thumb, "pixbuf", kThumbColumn);
    AddColumn("#", gtk_cell_renderer_text_new(), "text", kNumberColumn);
    // Read as markup, so Name must escape the paths and reasons it puts in.
    AddColumn("Picture", gtk_cell_renderer_text_new(), "markup", kNameColumn, true);
    AddColumn("Caption", gtk_cell_renderer_text_new(), "text", kCaptionColumn, true);
    AddColumn("Interval", gtk_cell_renderer_text_new(), "text", kIntervalColumn);
    AddColumn("Own styles", gtk_cell_renderer_text_new(), "text", kStylesColumn);
    // GTK requires rows of equal height and columns of fixed sizing for this, so it comes after
    // AddColumn has set the sizing.
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(list), TRUE);
    g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), "changed", G_CALLBACK(OnSelection), this);
    gtk_box_pack_start(GTK_BOX(page), Scrolled(list), TRUE, TRUE, 0);

    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    caption = FieldRow(grid, 0, "_Caption:", "Shown with this picture; empty: its file name");
    interval = FieldRow(grid, 1, "_Interval (seconds):", "How long this picture stays; empty: the show's interval");
    styles = FieldRow(grid, 2, "Own transition st_yles:", "Style numbers such as 5, 12, 40; empty: the show's set");
    gtk_box_pack_start(GTK_BOX(page), grid, FALSE, FALSE, 0);
    ShowFields();
  }


  void AddColumn(const char* title, GtkCellRenderer* cell, const char* attribute, int column, bool expand = false) {
    GtkTreeViewColumn* view = gtk_tree_view_column_new_with_attributes(title, cell, attribute, column, nullptr);
    gtk_tree_view_column_set_sizing(view, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(view, column == kThumbColumn ? kThumbnailSize + 12 : column == kNumberColumn ? 56 : expand ? 260 : 90);
    gtk_tree_view_column_set_resizable(view, TRUE);
    gtk_tree_view_column_set_expand(view, expand);
    if (GTK_IS_CELL_RENDERER_TEXT(cell)) g_object_set(cell, "ellipsize", PANGO_ELLIPSIZE_MIDDLE, nullptr);
    gtk_tree_view_append_column(GTK_TREE_VIEW(list), view);
  }

  GtkWidget* FieldRow(GtkWidget* grid, int row, const char* label, const char* hint) {
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_hexpand(entry, TRUE);
    gtk_widget_set_tooltip_text(entry, hint);
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry), hint);
    // Enter and leaving the entry both lead to ApplyField, which tells the three entries apart by
    // pointer.
    g_signal_connect(entry, "activate", G_CALLBACK(OnFieldActivate), this);
    g_signal_connect(entry, "focus-out-event", G_CALLBACK(OnFieldFocusOut), this);
    gtk_grid_attach(GTK_GRID(grid), MnemonicLabel(label, entry), 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), entry, 1, row, 1, 1);
    return entry;
  }

  // --- The list. ---

  // A store of its own for each filling: filled while no view watches it, then shown whole.
  GtkListStore* NewStore() {
    GtkListStore* made = gtk_list_store_new(kColumns, GDK_TYPE_PIXBUF, G_TYPE_INT, G_TYPE_STRING, G_TYPE_STRING,
                                            G_TYPE_STRING, G_TYPE_STRING);
    g_signal_connect(made, "row-deleted", G_CALLBACK(OnRowDeleted), this);
    return made;
  }

  void ScheduleRefill() {
    if (refillQueued) return;
    refillQueued = true;
    // Waits for the main loop, since a change may come from a handler of the store's own signal,
    // where the store must not be replaced; several changes in a row also cost one filling only.
    g_idle_add(
        [](gpointer data) -> gboolean {
          static_cast<View*>(data)->Refill();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  std::string Name(const MakerPicture& picture) const {
    std::string name = Escaped(project.ShownPath(picture.path));
    // Tested before unreadable, so a linked folder is never marked as left out.
    if (picture.linked) return name + " <i>(linked folder: shown as it is at each start)</i>";
    if (picture.unreadable)
      return "<span foreground=\"#b00000\">" + name + " (cannot be shown: " + Escaped(picture.reason) +
             "; left out on save)</span>";
    return name;
  }

  void Refill() {
    refillQueued = false;
    // Read before the store is swapped, since the selection goes with the old rows. It is kept by
    // index: with rows 2 and 3 selected, rows 2 and 3 are selected again whatever they now hold.
    const std::vector<int> selected = selectAfterRefill >= 0 ? std::vector<int>{selectAfterRefill} : Selected();
    selectAfterRefill = -1;
    filling = true;
    GtkListStore* old = store;
    store = NewStore();
    const std::vector<MakerPicture>& pictures = project.Pictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
      const MakerPicture& picture = pictures[i];
      GtkTreeIter iter;
      gtk_list_store_insert_with_values(store, &iter, -1, kNumberColumn, int(i + 1), kNameColumn,
                                        Name(picture).c_str(), kCaptionColumn, picture.caption.c_str(),
                                        kIntervalColumn, picture.interval.c_str(), kStylesColumn,
                                        picture.effects.c_str(), -1);
      if (picture.linked) continue;
      // A known image goes in at once; a picture marked unreadable is not asked for again.
      if (auto at = pixbufs.find(picture.path); at != pixbufs.end())
        gtk_list_store_set(store, &iter, kThumbColumn, at->second, -1);
      else if (!picture.unreadable)
        thumbnails->Request(picture.path);
    }
    gtk_tree_view_set_model(GTK_TREE_VIEW(list), GTK_TREE_MODEL(store));
    g_signal_handlers_disconnect_by_data(old, this);
    g_object_unref(old);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list));
    // Indices past the end are left out, as the list may have become shorter.
    for (int index : selected)
      if (size_t(index) < pictures.size()) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
      }
    filling = false;
    ShowCount();
    ShowFields();
  }

  std::vector<int> Selected() const {
    std::vector<int> indices;
    GList* rows = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), nullptr);
    for (GList* row = rows; row; row = row->next)
      indices.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath*>(row->data))[0]);
    g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return indices;
  }

  // A drag within the list moves one row: the numbers of the rows, read in their new order, show
  // from where to where, and the model makes the move.
  void AfterDrag() {
    // The number column still holds the old places, counted from 1. Dragging row 1 of five
    // (counted from 0) behind row 3 gives 0, 2, 3, 1, 4.
    std::vector<int> order;
    GtkTreeModel* model = GTK_TREE_MODEL(store);
    GtkTreeIter iter;
    for (bool more = gtk_tree_model_get_iter_first(model, &iter); more; more = gtk_tree_model_iter_next(model, &iter)) {
      int number = 0;
      gtk_tree_model_get(model, &iter, kNumberColumn, &number, -1);
      order.push_back(number - 1);
    }
    // Rows in place at both ends are cut away. In that example first becomes 1 and last 4, and
    // order[3] is 1, so the row went forwards from 1 to 3. Dragging row 3 before row 1 gives 0, 3,
    // 1, 2, 4: the same bounds, but order[3] is 2, so it went backwards from 3 to 1.
    size_t first = 0, last = order.size();
    while (first < order.size() && order[first] == int(first)) ++first;
    while (last > first && order[last - 1] == int(last - 1)) --last;
    if (first >= last) return;
    // Forwards the row at `first` went to `last - 1`; backwards the row from `last - 1` to `first`.
    const bool forwards = order[last - 1] == int(first);
    const size_t to = forwards ? last - 1 : first;
    try {
      project.MovePicture(forwards ? first : size_t(order[first]), to);
    } catch (const TMakerError& error) {
      window.Say(error.what(), true);
    }
    // The moved picture is selected once the list is filled again, as after Move up and Move down.
    selectAfterRefill = int(to);
    // Needed even when the move was refused, so that the rows return to the model's order and are
    // numbered anew.
    ScheduleRefill();
  }

  void Move(int by) {
    const std::vector<int> selected = Selected();
    if (selected.size() != 1) return window.Say("select one picture to move");
    const int to = selected[0] + by;
    if (to < 0 || size_t(to) >= project.Pictures().size()) return;
    project.MovePicture(size_t(selected[0]), size_t(to));
    // Refilled now and not in idle time, because the row must be in its new place before it is
    // selected below.
    Refill();
    GtkTreePath* path = gtk_tree_path_new_from_indices(to, -1);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(list));
    gtk_tree_selection_unselect_all(selection);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(list), path, nullptr, FALSE);
    gtk_tree_path_free(path);
  }

  // --- Thumbnails. ---

  // Worker thread: only hands on to the window's thread.
  void ThumbnailsReady() {
    // exchange tells whether a call was waiting already; that one will fetch this thumbnail too.
    if (thumbnailsQueued.exchange(true)) return;
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* view = static_cast<View*>(data);
          // Cleared before the taking: a thumbnail finished meanwhile then queues a call of its
          // own and is not left lying.
          view->thumbnailsQueued = false;
          return view->TakeThumbnails() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        this);
  }

  // Puts in a turn's worth of finished thumbnails; true when more are waiting.
  bool TakeThumbnails() {
    // Leftovers of the last turn stay in front, so thumbnails go in by order of arrival.
    pendingThumbnails_.splice(pendingThumbnails_.end(), TakeAll());
    std::map<std::string, size_t> rows;  // the first row of each path
    const std::vector<MakerPicture>& pictures = project.Pictures();
    size_t done = 0;
    while (!pendingThumbnails_.empty() && done < kThumbnailsPerTurn) {
      Thumbnail thumbnail = std::move(pendingThumbnails_.front());
      pendingThumbnails_.pop_front();
      ++done;
      if (!thumbnail.error.empty()) {
        window.Say("cannot show " + thumbnail.path + ": " + thumbnail.error + "; it is left out on save", true);
        // Once a picture is marked, Refill names the reason in its row and asks for no thumbnail.
        project.MarkUnreadable(thumbnail.path, thumbnail.error);
        continue;
      }
      GdkPixbuf* pixbuf = PixbufOf(thumbnail.bitmap);
      if (!pixbuf) continue;
      // The replaced image's reference is given back before the entry is overwritten.
      if (auto old = pixbufs.find(thumbnail.path); old != pixbufs.end()) g_object_unref(old->second);
      pixbufs[thumbnail.path] = pixbuf;
      // Built at the first image of a turn and not before; emplace keeps the lowest index of a
      // path that occurs twice.
      if (rows.empty())
        for (size_t i = 0; i < pictures.size(); ++i) rows.emplace(pictures[i].path, i);
      // With a refill waiting, rows and pictures may no longer match; Refill then takes the image
      // from pixbufs.
      if (auto row = rows.find(thumbnail.path); row != rows.end() && !refillQueued) {
        GtkTreeIter iter;
        if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, int(row->second)))
          gtk_list_store_set(store, &iter, kThumbColumn, pixbuf, -1);
      }
    }
    ShowCount();
    // With 450 finished thumbnails the turns take 200, 200 and 50, and the idle call ends after
    // the third.
    return !pendingThumbnails_.empty();
  }

  void ShowCount() {
    std::string text = std::to_string(project.Pictures().size()) + " in the list";
    if (const size_t left = thumbnails->Pending() + pendingThumbnails_.size(); left > 0)
      text += ", " + std::to_string(left) + " thumbnails to make";
    gtk_label_set_text(GTK_LABEL(count), text.c_str());
  }

  std::list<Thumbnail> TakeAll() {
    std::vector<Thumbnail> ready = thumbnails->TakeReady();
    return std::list<Thumbnail>(std::make_move_iterator(ready.begin()), std::make_move_iterator(ready.end()));
  }

  std::list<Thumbnail> pendingThumbnails_;

  // --- The fields of one picture. ---

  void ShowFields() {
    const std::vector<int> selected = Selected();
    // A single selected row is the one to edit; none or several give -1 and empty, greyed fields.
    editing = selected.size() == 1 ? selected[0] : -1;
    const MakerPicture* picture = editing >= 0 ? &project.Pictures()[size_t(editing)] : nullptr;
    const bool editable = picture && !picture->linked;
    SetField(caption, editable ? picture->caption : "", editable);
    SetField(interval, editable ? picture->interval : "", editable);
    SetField(styles, editable ? picture->effects : "", editable);
  }

  static void SetField(GtkWidget* entry, const std::string& text, bool editable) {
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    gtk_widget_set_sensitive(entry, editable);
  }

  void ApplyField(GtkWidget* entry) {
    // Uses editing and not the selection, as editing names the picture whose values the fields
    // show. The range is tested again because the project may have lost pictures since the fields
    // were filled.
    if (editing < 0 || size_t(editing) >= project.Pictures().size()) return;
    const std::string text = gtk_entry_get_text(GTK_ENTRY(entry));
    try {
      if (entry == caption) project.SetCaption(size_t(editing), text);
      else if (entry == interval) project.SetInterval(size_t(editing), text);
      else project.SetPictureEffects(size_t(editing), text);
    } catch (const TMakerError& error) {
      window.Say(error.what(), true);
    }
  }

  // --- Adding and removing. ---

  void AddFiles() {
    const std::vector<std::string> files =
        ChooseFiles(window.Window(), "Add pictures", GTK_FILE_CHOOSER_ACTION_OPEN, true, FileFilter::Pictures);
    std::vector<std::string> notes;
    size_t added = 0;
    // Each file is tried by itself, so a refused one becomes a note and the rest still go in: five
    // files with one refused says 4 added.
    for (const std::string& file : files) {
      try {
        project.AddPictureFile(file);
        ++added;
      } catch (const TMakerError& error) {
        notes.push_back(error.what());
      }
    }
    if (!files.empty()) window.SayNotes("added " + std::to_string(added) + " pictures", notes);
  }

  void AddTyped() {
    const std::string path = gtk_entry_get_text(GTK_ENTRY(pathEntry));
    if (path.empty()) return;
    try {
      if (std::filesystem::is_directory(path)) {
        AddFolderPictures(path);
      } else {
        project.AddPictureFile(path);
        window.Say("added " + path);
      }
      gtk_entry_set_text(GTK_ENTRY(pathEntry), "");
    } catch (const TMakerError& error) {
      window.Say(error.what(), true);
    }
  }

  void AddFolderPictures(const std::string& folder) {
    // Counted by growth: 10 pictures before and 34 after says 24. A TMakerError is left to the
    // callers, which both catch it.
    const size_t before = project.Pictures().size();
    const std::vector<std::string> notes = project.AddPictureFolder(folder);
    window.SayNotes("added " + std::to_string(project.Pictures().size() - before) + " pictures of " + folder, notes);
  }

  void AddFolder(bool link) {
    const std::vector<std::string> folders =
        ChooseFiles(window.Window(), link ? "Link a folder: the saver shows what it holds at each start" : "Add the pictures of a folder",
                    GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, true, FileFilter::None);
    for (const std::string& folder : folders) {
      // Caught per folder, so one that is refused does not keep the others out.
      try {
        if (link) {
          project.AddLinkedFolder(folder);
          window.Say("linked " + folder);
        } else {
          AddFolderPictures(folder);
        }
      } catch (const TMakerError& error) {
        window.Say(error.what(), true);
      }
    }
  }

  void Remove() {
    std::vector<int> selected = Selected();
    if (selected.empty()) return window.Say("select the pictures to remove");
    // All indices go in one call; removed one by one, each removal would shift those behind it,
    // and index 3 would be the former 4 once 2 was gone.
    project.RemovePictures(std::vector<size_t>(selected.begin(), selected.end()));
    window.Say("removed " + std::to_string(selected.size()) + " pictures from the list");
  }

  // --- Signals. ---

  static void OnAddFiles(GtkButton*, View* v) { v->AddFiles(); }
  static void OnAddFolder(GtkButton*, View* v) { v->AddFolder(false); }
  static void OnLinkFolder(GtkButton*, View* v) { v->AddFolder(true); }
  static void OnRemove(GtkButton*, View* v) { v->Remove(); }
  static void OnPathTyped(GtkEntry*, View* v) { v->AddTyped(); }
  static void OnUp(GtkButton*, View* v) { v->Move(-1); }
  static void OnDown(GtkButton*, View* v) { v->Move(1); }
  static void OnSelection(GtkTreeSelection*, View* v) {
    if (!v->filling) v->ShowFields();
  }
  static void OnRowDeleted(GtkTreeModel*, GtkTreePath*, View* v) {
    // A drag inserts the row at its new place and then deletes the old one.
    if (!v->filling) v->AfterDrag();
  }
  static void OnFieldActivate(GtkEntry* entry, View* v) { v->ApplyField(GTK_WIDGET(entry)); }
  static gboolean OnFieldFocusOut(GtkWidget* entry, GdkEvent*, View* v) {
    v->ApplyField(entry);
    return FALSE;
  }
};

PicturesPage::PicturesPage(MakerWindow& window) : view_(std::make_unique<View>(window)) {}
// Defined here, where View is complete, as unique_ptr needs to delete it.
PicturesPage::~PicturesPage() = default;
GtkWidget* PicturesPage::Widget() { return view_->page; }

}  // namespace tarnix

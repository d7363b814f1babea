#pragma once
// The saver maker without its window: the pictures, music, texts and options of the saver being
// made, and saving them as a saver file through the builder. The view shows it and hands the
// person's changes back; it needs no knowledge of the package format. Every refusal throws
// TMakerError with a text a person can act on.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "package/SettingsTable.h"
#include "tools/builder/BuildOptions.h"

namespace tarnix {

class PrivateFolder;

class TMakerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry of the picture list.
struct MakerPicture {
  std::string path;      // absolute; a linked folder's ends with "/"
  bool linked = false;   // a folder the saver shows as it is at each start
  std::string caption;   // empty: the show captions it with its file name
  std::string interval;  // whole seconds; empty: the show's interval
  std::string effects;   // own transition styles as "5,12,40,"; empty: the show's set
  bool unreadable = false;  // cannot be shown: marked in the list and left out on save
  std::string reason;       // why, when unreadable
};

// The texts of the saver besides its options; each is a settings key of section "Set".
enum class MakerText { Title, Author, WebAddress, Email };

// What changed, for the view to redraw the part that shows it.
enum class MakerChange { Pictures, Music, Texts, Options, Saved };

// How a save went: the pictures left out and other notes, and the builder's summary line.
struct MakerSaveResult {
  std::vector<std::string> warnings;
  std::string summary;
};

class MakerProject {
 public:
  MakerProject();
  ~MakerProject();
  MakerProject(const MakerProject&) = delete;
  MakerProject& operator=(const MakerProject&) = delete;

  // --- Pictures. Indices are positions in Pictures(). ---
  const std::vector<MakerPicture>& Pictures() const { return pictures_; }
  // A picture file, copied into the saver on save.
  void AddPictureFile(const std::string& path);
  // The pictures of a folder (and its sub-folders when `recurse`) in natural order of their paths,
  // each an entry of its own. Returns the notes on what the walk skipped.
  std::vector<std::string> AddPictureFolder(const std::string& folder, bool recurse = true);
  // A folder the saver shows as it is at each start instead of copies of its pictures.
  void AddLinkedFolder(const std::string& folder);
  // Moves the entry at `from` to position `to` (as a drag within the list does).
  void MovePicture(size_t from, size_t to);
  // Removes the entries at `indices` (any order, duplicates ignored).
  void RemovePictures(std::vector<size_t> indices);
  void SetCaption(size_t index, std::string_view text);
  // Whole seconds above 0, or empty for the show's interval.
  void SetInterval(size_t index, std::string_view seconds);
  // Style numbers as a person types them ("5, 12,40"), or empty for the show's set.
  void SetPictureEffects(size_t index, std::string_view list);
  // Marks every entry of the file `path` as one that cannot be shown (the thumbnails find out).
  void MarkUnreadable(const std::string& path, const std::string& reason);

  // --- Music tracks, played in this order. ---
  const std::vector<std::string>& Music() const { return music_; }
  // A music file, or the music files directly inside a folder, by name. Tracks go into the saver
  // under their file names: one named as a track in the list is refused (a file) or skipped with
  // a note (of a folder).
  std::vector<std::string> AddMusic(const std::string& path);
  void MoveMusic(size_t from, size_t to);
  void RemoveMusic(size_t index);

  // --- Texts. ---
  // The text set here or in an opened saver; empty when none was (the saver then shows the
  // runtime's own title, and a daemon lists it by its file name).
  std::string Text(MakerText which) const;
  // Empty takes the text away.
  void SetText(MakerText which, std::string_view value);
  const std::string& ReadmeText() const { return readme_; }
  void SetReadmeText(std::string_view text);
  // The read-me taken from a file, byte for byte.
  void LoadReadme(const std::string& path);

  // --- Options: the keys of the settings table (SettingKeys()). ---
  // The value the saver will have: the one set here, else the builder's default, else the key's.
  std::string OptionValue(const SettingKey& key) const;
  // True when the value was set here (or came with an opened saver).
  bool OptionGiven(const SettingKey& key) const;
  // "[SECTION.]KEY=VALUE" as a person types it.
  void SetOption(std::string_view assignment);
  void SetOption(const SettingKey& key, std::string_view value);
  // Back to the default.
  void ClearOption(const SettingKey& key);

  // --- The transition styles the show picks from (the option "useeffects"). ---
  bool EffectChosen(int style) const;
  void ChooseEffect(int style, bool chosen);
  void ChooseAllEffects();      // styles 1 to 172
  void ChooseNoEffects();       // no animated transition
  void ChooseDefaultEffects();  // the runtime's default set

  // --- Unsaved changes and change notifications (called on the thread that made the change). ---
  bool Dirty() const { return dirty_; }
  using Listener = std::function<void(MakerChange)>;
  int Subscribe(Listener listener);
  void Unsubscribe(int id);

  // --- Opening an existing saver. ---
  // Takes the pictures, music, read-me, texts and options of the saver file `saverPath` in place of
  // the project's, its embedded files unpacked into a private folder of the project's; a save then
  // writes a new saver with this installation's runtime. Returns notes on what the saver carries that
  // the project cannot keep. A file that cannot be read as a saver throws TMakerError and leaves the
  // project as it was.
  std::vector<std::string> Open(const std::string& saverPath);

  // How the lists name a file: its path, or for a file unpacked from the opened saver its name and
  // where it comes from.
  std::string ShownPath(const std::string& path) const;

  // --- Saving. ---
  // The runtime copied into the saver; empty: the one installed beside the program.
  void SetRuntimePath(std::string path) { runtimePath_ = std::move(path); }
  // What the builder is asked to write for `outputPath`: the same inputs as a tarnix-build command
  // line. The notes name the pictures left out because they are marked unreadable.
  BuildOptions ToBuildOptions(const std::string& outputPath, std::vector<std::string>* notes = nullptr);
  // Writes the saver file; `progress` hears the fraction done (0 to 1). A failed save throws
  // TMakerError saying why and leaves the file at `outputPath` as it was.
  MakerSaveResult Save(const std::string& outputPath, const std::function<void(double)>& progress = {});

 private:
  void Changed(MakerChange change);
  MakerPicture& PictureAt(size_t index, const char* what);
  void AddPictureEntry(MakerPicture picture);
  // A private folder for the files a save or an opened saver needs, made on first use.
  const std::string& WorkFolder();

  std::vector<MakerPicture> pictures_;
  std::vector<std::string> music_;
  std::string readme_;
  std::map<const SettingKey*, std::string> options_;
  std::string runtimePath_;
  std::unique_ptr<PrivateFolder> workFolder_;
  bool dirty_ = false;
  int nextListener_ = 1;
  std::map<int, Listener> listeners_;
};

}  // namespace tarnix

/*
 * Keeps the state of a saver being edited and guards the ways of changing it. A typical change
 * checks its input, throws TMakerError if it is refused, compares with what is stored, writes, and
 * then calls Changed, which sets the dirty flag and tells the subscribers. Texts and options share
 * one map from settings rows to values, so a title set as the option ScrName is what Text returns.
 * Positions in messages count from 1, indices from 0.
 */
#include "tools/maker/MakerProject.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "library/FolderWalker.h"
#include "package/SaverSetting.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/TextCase.h"
#include "tools/builder/SaverBuilder.h"
#include "tools/maker/PrivateFolder.h"

namespace tarnix {
namespace fs = std::filesystem;
namespace {

// Gives paths one spelling so that duplicates can be found by comparing strings: "/a/b/../c.png"
// becomes "/a/c.png". The folding works on the text alone and follows no symbolic links, and a
// trailing "/" survives it. When the current folder cannot be read, the path is used as given.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// A value stays one line of the settings file.
void CheckOneLine(std::string_view text, const std::string& what) {
  // The length 3 keeps the NUL in the searched set; without it the literal would end there and a
  // NUL would pass.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    throw TMakerError(what + " must be one line");
}

// The lookup is dereferenced at once, so these names have to stay rows of section "Set". The row's
// address is what options_ is keyed by.
const SettingKey& TextKey(MakerText which) {
  const char* name = which == MakerText::Title ? "ScrName"
                     : which == MakerText::Author ? "Author"
                     : which == MakerText::WebAddress ? "Website"
                                                      : "ScrEmail";
  return *FindSettingKey("Set", name);
}

MakerPicture Entry(std::string path, bool linked) {
  MakerPicture picture;
  picture.path = std::move(path);
  picture.linked = linked;
  return picture;
}

const SettingKey& EffectsKey() { return *FindSettingKey("Set", "useeffects"); }

// `to` is the position in the finished list, as the item goes back in after it was taken out:
// moving 0 to 2 in A B C D gives B C A D. Both positions are checked before the list is touched,
// and the message names the larger.
void MoveWithin(auto& list, size_t from, size_t to, const char* what) {
  if (from >= list.size() || to >= list.size())
    throw TMakerError(std::string("no ") + what + " at position " + std::to_string(std::max(from, to) + 1));
  auto item = std::move(list[from]);
  list.erase(list.begin() + std::ptrdiff_t(from));
  list.insert(list.begin() + std::ptrdiff_t(to), std::move(item));
}

}  // namespace

MakerProject::MakerProject() = default;
MakerProject::~MakerProject() = default;

// The flag is raised before the listeners run, so they see Dirty() already true. Saved leaves it
// alone, as Save has just cleared it.
void MakerProject::Changed(MakerChange change) {
  if (change != MakerChange::Saved) dirty_ = true;
  // A listener may subscribe or unsubscribe others while it is told.
  const std::map<int, Listener> listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(change);
}

// Ids count up from 1 and are not used again, so 0 can stand for no subscription.
int MakerProject::Subscribe(Listener listener) {
  listeners_[nextListener_] = std::move(listener);
  return nextListener_++;
}

void MakerProject::Unsubscribe(int id) { listeners_.erase(id); }

const std::string& MakerProject::WorkFolder() {
  if (!workFolder_) workFolder_ = std::make_unique<PrivateFolder>();
  return workFolder_->Path();
}

// The gate for settings that belong to a single picture: it refuses a position past the end and a
// linked folder. The reference points into pictures_ and is good until entries are added, moved or
// removed.
MakerPicture& MakerProject::PictureAt(size_t index, const char* what) {
  if (index >= pictures_.size())
    throw TMakerError(std::string(what) + ": no picture at position " + std::to_string(index + 1));
  if (pictures_[index].linked)
    throw TMakerError(std::string(what) + ": " + pictures_[index].path +
                      " is a linked folder; give its pictures their own " + what + " in the settings of each");
  return pictures_[index];
}

// Expects a path already made absolute, since it compares text. It tells no listener; the callers
// call Changed once it has returned.
void MakerProject::AddPictureEntry(MakerPicture picture) {
  for (const MakerPicture& other : pictures_)
    if (other.path == picture.path) throw TMakerError(picture.path + " is in the list already");
  pictures_.push_back(std::move(picture));
}

void MakerProject::AddPictureFile(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) throw TMakerError(path + " is not a file that can be read");
  AddPictureEntry(Entry(Absolute(path), false));
  Changed(MakerChange::Pictures);
}

std::vector<std::string> MakerProject::AddPictureFolder(const std::string& folder, bool recurse) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw TMakerError(folder + " is not a folder");
  std::string root = Absolute(folder);
  if (root.back() != '/') root += '/';
  std::set<std::string> present;
  for (const MakerPicture& picture : pictures_) present.insert(picture.path);
  std::vector<std::string> notes;
  size_t added = 0;
  FolderWalk walk;
  walk.recurse = recurse;
  walk.onPicture = [&](const std::string& at, const std::string& name) {
    const std::string path = at + name;
    if (!present.insert(path).second) {
      notes.push_back(path + " is in the list already");
      return;
    }
    pictures_.push_back(Entry(path, false));
    ++added;
  };
  walk.onProblem = [&](const std::string& path, const std::string& reason) { notes.push_back(path + ": " + reason); };
  WalkPictureFolder(root, walk);
  // Pictures that were all listed already leave notes, so that case returns them instead of
  // throwing, and with nothing added no listener is told.
  if (added == 0 && notes.empty()) throw TMakerError("no pictures in " + root);
  if (added > 0) Changed(MakerChange::Pictures);
  return notes;
}

void MakerProject::AddLinkedFolder(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw TMakerError("only a folder can be linked: " + folder);
  std::string path = Absolute(folder);
  if (path.back() != '/') path += '/';
  CheckOneLine(path, "the folder's path");
  AddPictureEntry(Entry(path, true));
  Changed(MakerChange::Pictures);
}

void MakerProject::MovePicture(size_t from, size_t to) {
  MoveWithin(pictures_, from, to, "picture");
  if (from != to) Changed(MakerChange::Pictures);
}

void MakerProject::RemovePictures(std::vector<size_t> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  // After sorting, the last index is the largest, so one test covers the whole set before anything
  // is erased.
  if (!indices.empty() && indices.back() >= pictures_.size())
    throw TMakerError("no picture at position " + std::to_string(indices.back() + 1));
  // From the back, so that an erased entry does not shift those still to go: 4, 1, 1 has become 1,
  // 4, and 4 is erased before 1.
  for (auto index = indices.rbegin(); index != indices.rend(); ++index)
    pictures_.erase(pictures_.begin() + std::ptrdiff_t(*index));
  if (!indices.empty()) Changed(MakerChange::Pictures);
}

void MakerProject::SetCaption(size_t index, std::string_view text) {
  MakerPicture& picture = PictureAt(index, "caption");
  CheckOneLine(text, "a caption");
  if (picture.caption == text) return;
  picture.caption = text;
  Changed(MakerChange::Pictures);
}

void MakerProject::SetInterval(size_t index, std::string_view seconds) {
  MakerPicture& picture = PictureAt(index, "interval");
  int32_t value = 0;
  if (!seconds.empty() && (!TryParseInteger(std::string(seconds), value) || value <= 0))
    throw TMakerError("the interval of " + picture.path + ": \"" + std::string(seconds) +
                      "\" is not a whole number of seconds above 0");
  // Written back from the number, so different spellings of one value are stored alike and compare
  // equal.
  const std::string text = seconds.empty() ? std::string() : std::to_string(value);
  if (picture.interval == text) return;
  picture.interval = text;
  Changed(MakerChange::Pictures);
}

void MakerProject::SetPictureEffects(size_t index, std::string_view list) {
  MakerPicture& picture = PictureAt(index, "transition styles");
  std::string normal;
  try {
    normal = NormalizeEffectList(list);
  } catch (const TSettingError& error) {
    throw TMakerError("the transition styles of " + picture.path + ": " + error.what());
  }
  // Compared and stored in normal form, so "5, 12,40" typed over a stored "5,12,40," is no change.
  if (picture.effects == normal) return;
  picture.effects = normal;
  Changed(MakerChange::Pictures);
}

// Goes by path and not by index, and a path that is no longer listed changes nothing. Linked
// folders are passed over.
void MakerProject::MarkUnreadable(const std::string& path, const std::string& reason) {
  bool marked = false;
  for (MakerPicture& picture : pictures_)
    if (picture.path == path && !picture.linked) {
      picture.unreadable = true;
      picture.reason = reason;
      marked = true;
    }
  if (!marked) return;
  // What the thumbnails found is no change of the person's.
  const bool dirty = dirty_;
  Changed(MakerChange::Pictures);
  dirty_ = dirty;
}

std::vector<std::string> MakerProject::AddMusic(const std::string& path) {
  std::vector<std::string> files;
  try {
    files = MusicFilesOf(path);
  } catch (const std::exception& error) {
    throw TMakerError(error.what());
  }
  // Tracks go into the saver under their file names, so two of one name cannot both be kept.
  std::set<std::string> names;
  // Lower case makes "Song.mp3" and "song.MP3" the same name, whichever folders they lie in.
  for (const std::string& track : music_) names.insert(LowerCase(fs::path(track).filename().string()));
  std::vector<std::string> notes;
  const size_t before = music_.size();
  for (const std::string& file : files) {
    if (names.insert(LowerCase(fs::path(file).filename().string())).second)
      music_.push_back(Absolute(file));
    else
      notes.push_back("a track named \"" + fs::path(file).filename().string() + "\" is in the list already");
  }
  // A single file that was not added has left exactly one note, so front() exists and becomes the
  // refusal.
  if (music_.size() == before && files.size() == 1) throw TMakerError(notes.front());
  if (music_.size() != before) Changed(MakerChange::Music);
  return notes;
}

void MakerProject::MoveMusic(size_t from, size_t to) {
  MoveWithin(music_, from, to, "music track");
  if (from != to) Changed(MakerChange::Music);
}

void MakerProject::RemoveMusic(size_t index) {
  if (index >= music_.size()) throw TMakerError("no music track at position " + std::to_string(index + 1));
  music_.erase(music_.begin() + std::ptrdiff_t(index));
  Changed(MakerChange::Music);
}

std::string MakerProject::Text(MakerText which) const {
  const auto at = options_.find(&TextKey(which));
  return at == options_.end() ? std::string() : at->second;
}

void MakerProject::SetText(MakerText which, std::string_view value) {
  const SettingKey& key = TextKey(which);
  CheckOneLine(value, key.meaning);
  if (value.empty()) {
    if (options_.erase(&key) > 0) Changed(MakerChange::Texts);
    return;
  }
  auto [at, added] = options_.try_emplace(&key, value);
  // `added` tells a new entry from an old one with the same value; without it a first value would
  // equal itself and go unannounced.
  if (!added && at->second == value) return;
  at->second = value;
  Changed(MakerChange::Texts);
}

// No one-line check here, as the read-me is saved as a file of its own and may have many lines.
void MakerProject::SetReadmeText(std::string_view text) {
  if (readme_ == text) return;
  readme_ = text;
  Changed(MakerChange::Texts);
}

void MakerProject::LoadReadme(const std::string& path) {
  std::error_code error;
  std::optional<std::string> bytes;
  if (fs::is_regular_file(path, error)) bytes = ReadFileBytes(path);
  if (!bytes) throw TMakerError("cannot read the read-me " + path);
  SetReadmeText(*bytes);
}

std::string MakerProject::OptionValue(const SettingKey& key) const {
  if (auto at = options_.find(&key); at != options_.end()) return at->second;
  // The builder's default may depend on whether a picture has a caption, so the value of an option
  // not set here can change when captions do.
  const bool withCaptions = std::any_of(pictures_.begin(), pictures_.end(),
                                        [](const MakerPicture& picture) { return !picture.caption.empty(); });
  return BuilderDefault(key, withCaptions).value_or(key.DefaultText());
}

bool MakerProject::OptionGiven(const SettingKey& key) const { return options_.count(&key) > 0; }

void MakerProject::SetOption(std::string_view assignment) {
  try {
    const SettingAssignment set = ParseSettingAssignment(assignment);
    SetOption(*set.key, set.value);
  } catch (const TSettingError& error) {
    throw TMakerError(error.what());
  }
}

// Stores the text CheckSettingValue returns, not the text typed. Unlike SetText it does not turn
// an empty value into a removal, which ChooseNoEffects depends on.
void MakerProject::SetOption(const SettingKey& key, std::string_view value) {
  std::string checked;
  try {
    checked = CheckSettingValue(key, value);
  } catch (const TSettingError& error) {
    throw TMakerError(error.what());
  }
  CheckOneLine(checked, std::string(key.section) + "." + key.name);
  auto [at, added] = options_.try_emplace(&key, checked);
  if (!added && at->second == checked) return;
  at->second = checked;
  Changed(MakerChange::Options);
}

void MakerProject::ClearOption(const SettingKey& key) {
  if (options_.erase(&key) > 0) Changed(MakerChange::Options);
}

bool MakerProject::EffectChosen(int style) const {
  return style >= 0 && style <= kLastShowStyle && ParseEffectSet(OptionValue(EffectsKey())).test(size_t(style));
}

// Starts from the set in force, the default one included, so the first choice turns the default
// into a list of the project's own. With "5,12," in force, choosing 40 passes "5,12,40," on; the
// loop writes the numbers in ascending order.
void MakerProject::ChooseEffect(int style, bool chosen) {
  if (style < 1 || style > kLastShowStyle)
    throw TMakerError("there is no transition style " + std::to_string(style) + " (styles are 1 to " +
                      std::to_string(kLastShowStyle) + ")");
  EffectSet set = ParseEffectSet(OptionValue(EffectsKey()));
  set.set(size_t(style), chosen);
  std::string list;
  for (size_t n = 0; n < set.size(); ++n)
    if (set.test(n)) list += std::to_string(n) + ",";
  SetOption(EffectsKey(), list);
}

void MakerProject::ChooseAllEffects() {
  std::string list;
  for (int n = 1; n <= kLastShowStyle; ++n) list += std::to_string(n) + ",";
  SetOption(EffectsKey(), list);
}

// An empty list is a value set here, while ChooseDefaultEffects removes the entry and lets the
// default apply again.
void MakerProject::ChooseNoEffects() { SetOption(EffectsKey(), ""); }

void MakerProject::ChooseDefaultEffects() { ClearOption(EffectsKey()); }

}  // namespace tarnix

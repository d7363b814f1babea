#include "tools/builder/SaverBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "library/FolderWalker.h"
#include "package/PackageWriter.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/IniDocument.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/TextCase.h"
#include "toolkit/base/TextEncoding.h"
#include "toolkit/gfx/Codecs.h"
#include "tools/builder/BuildProgress.h"
#include "tools/builder/CheckWorkers.h"
#include "tools/builder/HackEntries.h"

namespace tarnix {
namespace fs = std::filesystem;
namespace {

const std::set<std::string> kMusicExtensions = {".mp3", ".mp2", ".wav", ".ogg", ".oga",
                                                ".opus", ".flac", ".mid", ".midi", ".wma",
                                                ".m4a", ".aac"};

// A file as given, or the files of a folder whose extension is one of `extensions`, by name.
std::vector<fs::path> FilesOf(const std::string& input, const std::set<std::string>& extensions,
                              const char* what) {
  std::error_code error;
  fs::file_status status = fs::status(input, error);
  if (fs::is_regular_file(status)) return {fs::path(input)};
  if (!fs::is_directory(status)) throw TPackageWriteError("missing input: " + input);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(input, error))
    if (entry.is_regular_file(error) && extensions.count(LowerCase(entry.path().extension().string())))
      files.push_back(entry.path());
  if (error) throw TPackageWriteError("cannot list " + input + ": " + error.message());
  if (files.empty()) throw TBuildUsageError(std::string("no ") + what + " in " + input);
  std::sort(files.begin(), files.end());
  return files;
}

// A settings name or value line must stay one line of its own section.
void CheckIniText(const std::string& text, const std::string& what) {
  for (char c : text)
    if (c == '\r' || c == '\n' || c == '\0') throw TBuildUsageError(what + " \"" + text + "\" spans lines");
}

// The index key of an input file. In keys "**" stands for "=", so a file whose own name holds "**"
// would come out of the saver under another name.
std::string KeyOfFile(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.find("**") != std::string::npos)
    throw TPackageWriteError("\"" + file.string() + "\": a file name holding \"**\" cannot be embedded");
  return FileNameToKey(name);
}

// A picture found for the build: where it is, how the person may name it, and its stored name.
struct FoundPicture {
  std::string path;
  std::string given;  // its path inside the folder given, or the file as given
  std::string key;    // its index key in the package: a bare name, "=" written "**"
  uint64_t bytes = 0;
};

// The name `name` (a bare file name) stored as "<stem>~2.<ext>", "~3" and on.
std::string Numbered(const std::string& name, int number) {
  const size_t dot = name.rfind('.');
  const size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
  return name.substr(0, at) + "~" + std::to_string(number) + name.substr(at);
}

uint64_t SizeOf(const std::string& path) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  return error ? 0 : uint64_t(size);
}

class SaverBuild {
 public:
  SaverBuild(const BuildOptions& options, std::ostream& log, std::ostream& warnings, bool terminal,
             const BuildFraction& fraction)
      : options_(options),
        log_(log),
        warnings_(warnings),
        fraction_(fraction),
        progress_(log, terminal && !options.quiet, [] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }) {}

  void Run() {
    CheckOutputName();
    if (auto reason = RefuseEmbeddedName(options_.settingsName))
      throw TBuildUsageError("--settings-name \"" + options_.settingsName + "\": " + *reason);
    if (!options_.settingsPath.empty()) {
      std::error_code error;
      if (!fs::is_regular_file(options_.settingsPath, error))
        throw TPackageWriteError("missing input: " + options_.settingsPath);
      settings_ = IniDocument(options_.settingsPath);
    }
    for (const std::string& input : options_.pictures) FindPictures(input);
    CheckPictures();
    for (const FoundPicture& picture : pictures_) {
      AddFile(picture.key, picture.path);
      settings_.WriteString("Pictures", picture.key, "1");
    }
    for (const std::string& folder : options_.links) Link(folder);
    for (const std::string& input : options_.music)
      for (const std::string& file : MusicFilesOf(input)) {
        const std::string key = KeyOfFile(file);
        AddFile(key, file);
        settings_.WriteString("Music", key, "1");
        ++musicCount_;
      }
    if (!options_.readmePath.empty()) {
      FilesOf(options_.readmePath, {}, "read-me");  // a folder or a missing file is refused
      AddFile("readme.txt", options_.readmePath);
    }
    for (const std::string& input : options_.otherFiles) {
      FilesOf(input, {}, "files");
      AddFile(KeyOfFile(input), input);
    }
    if (settings_.ReadSection("Pictures").empty() && !options_.allowEmpty)
      throw TBuildUsageError("no picture to show in " + options_.outputPath +
                             " (give pictures with --pictures, or --allow-empty for a saver without any)");
    ApplySettings();
    // Made before anything is written, so that a path the entries cannot carry writes nothing.
    std::optional<HackEntries> entries;
    if (options_.hackEntry) entries = MakeHackEntries(Title(), fs::absolute(options_.outputPath).lexically_normal().string());

    std::string runtime = options_.runtimePath.empty() ? DefaultRuntimePath() : options_.runtimePath;
    std::error_code error;
    if (!fs::is_regular_file(runtime, error))
      throw TPackageWriteError("missing runtime: " + runtime + " (give one with --runtime)");
    writer_.SetRuntimePath(runtime);

    uint64_t written = 0;
    uint64_t toWrite = 0;
    for (uint64_t size : sizes_) toWrite += size;
    writer_.Write(options_.outputPath, settings_, [&](size_t done, size_t total, const std::string&) {
      if (done > 0) written += sizes_[done - 1];
      progress_.Update("writing", done, total, written);
      Fraction(0.5, written, toWrite);
    });
    progress_.Clear();
    if (!options_.quiet)
      log_ << "wrote " << options_.outputPath << " (" << Megabytes(SizeOf(options_.outputPath)) << "; pictures: "
           << pictures_.size() << ", linked folders: " << options_.links.size() << ", music files: " << musicCount_ << "; " << Seconds(progress_.Elapsed()) << ")"
           << std::endl;
    if (entries) WriteEntries(*entries);
  }

 private:
  void CheckOutputName() {
    std::string extension = LowerCase(fs::path(options_.outputPath).extension().string());
    if (extension != ".scr" && extension != ".exe")
      throw TBuildUsageError("the output name must end in .scr (screen saver) or .exe (stand-alone show): " +
                             options_.outputPath);
    // A stand-alone show always runs full-screen, whatever a daemon asks.
    if (options_.hackEntry && extension != ".scr")
      throw TBuildUsageError("--hack-entry wants a screen saver (.scr), not " + options_.outputPath);
  }

  static std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
  }

  // Half of the work, from `start`, is `done` of `total` bytes.
  void Fraction(double start, uint64_t done, uint64_t total) const {
    if (fraction_) fraction_(start + 0.5 * (total ? double(done) / double(total) : 1.0));
  }

  void Warn(const std::string& path, const std::string& reason) {
    progress_.Clear();
    warnings_ << "tarnix-build: left out " << path << ": " << reason << std::endl;
  }

  // The pictures of one --pictures input: a file as given, or a folder walked in natural order.
  void FindPictures(const std::string& input) {
    std::error_code error;
    const fs::file_status status = fs::status(input, error);
    if (fs::is_regular_file(status)) {
      Found(fs::path(input).parent_path().string(), fs::path(input).filename().string(), input);
      return;
    }
    if (!fs::is_directory(status)) throw TPackageWriteError("missing input: " + input);
    const std::string root = input.back() == '/' ? input : input + "/";
    const size_t before = found_.size();
    FolderWalk walk;
    walk.recurse = options_.recurse;
    walk.onPicture = [&](const std::string& folder, const std::string& name) {
      Found(folder, name, (folder + name).substr(root.size()));
    };
    walk.onProblem = [&](const std::string& path, const std::string& reason) { Warn(path, reason); };
    WalkPictureFolder(root, walk);
    if (found_.size() == before)
      throw TBuildUsageError("no pictures in " + input +
                             (options_.recurse ? std::string() : " (without its sub-folders: --no-recurse)"));
  }

  void Found(const std::string& folder, const std::string& name, const std::string& given) {
    const std::string path = folder.empty() ? name : (fs::path(folder) / name).string();
    found_.push_back({path, given, {}, SizeOf(path)});
  }

  // Decodes every picture found, on several threads; one that cannot be shown is left out with a
  // line saying why. The others get their stored names, a name taken before getting "~2", "~3"
  // and on. Lines and names come in the order the pictures were found, whichever decodes first.
  void CheckPictures() {
    uint64_t toCheck = 0;
    for (const FoundPicture& picture : found_) toCheck += picture.bytes;
    std::vector<std::optional<std::string>> refused;  // names that cannot be stored: not decoded
    for (const FoundPicture& picture : found_)
      refused.push_back(RefuseEmbeddedName(fs::path(picture.path).filename().string()));
    uint64_t total = 0;
    size_t done = 0;
    progress_.Update("checking", done, found_.size(), total);
    Fraction(0, total, toCheck);
    const auto check = [&](size_t index) -> CheckResult {
      if (refused[index]) return std::nullopt;
      const std::string& path = found_[index].path;
      try {
        CheckPictureFile(path);
      } catch (const TGraphicError& error) {
        // The decoders' messages begin with the path, which the line names already.
        std::string reason = error.what();
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
        return reason;
      }
      return std::nullopt;
    };
    const auto report = [&](size_t index, const CheckResult& problem) {
      const FoundPicture& picture = found_[index];
      if (refused[index]) return Warn(picture.path, "a file name that cannot be stored (" + *refused[index] + ")");
      if (problem) {
        Warn(picture.path, *problem);
        leftOut_.push_back(picture.given);
        return;
      }
      const std::string name = fs::path(picture.path).filename().string();
      std::string stored = name;
      for (int number = 2; !taken_.insert(LowerCase(stored)).second; ++number) stored = Numbered(name, number);
      if (stored != name && !options_.quiet) renames_.push_back(picture.given + " is stored as " + stored);
      pictures_.push_back(picture);
      pictures_.back().key = FileNameToKey(stored);
    };
    // The progress line and the fraction advance as pictures end; the fraction's caller may end
    // the build there (the preview gives its writing up), which stops the workers.
    const auto ended = [&](size_t index) {
      total += found_[index].bytes;
      progress_.Update("checking", ++done, found_.size(), total);
      Fraction(0, total, toCheck);
    };
    RunChecks(found_.size(), options_.checkThreads ? options_.checkThreads : CheckThreads(), check, report, ended);
    if (!renames_.empty()) {
      progress_.Clear();
      log_ << "pictures of the same name:\n";
      for (const std::string& line : renames_) log_ << "  " << line << "\n";
      log_ << std::flush;
    }
  }

  // The saver's title as the daemons list it; a saver without one goes by its file name.
  std::string Title() const {
    const std::string title = DisplayText(settings_.ReadString("Set", "ScrName", ""));
    return title.empty() ? fs::path(options_.outputPath).stem().string() : title;
  }

  void WriteEntries(const HackEntries& entries) {
    WriteHackEntries(entries, options_.outputPath);
    if (!options_.quiet)
      log_ << "wrote " << ProgramsLinePath(options_.outputPath) << " and " << DesktopFilePath(options_.outputPath) << std::endl;
  }

  void AddFile(const std::string& key, const std::string& path) {
    writer_.AddFile(EmbeddedFile{key, path, std::nullopt, options_.raw});
    sizes_.push_back(SizeOf(path));
  }

  // A folder entry: the folder's absolute path ending with "/". The folder must be there to be
  // linked; what it holds is read again at every start of the saver.
  void Link(const std::string& input) {
    std::error_code error;
    if (!fs::is_directory(input, error)) throw TPackageWriteError("--link wants a folder: " + input);
    std::string folder = fs::absolute(input, error).lexically_normal().string();
    if (folder.back() != '/') folder.push_back('/');
    const std::string key = FileNameToKey(folder);
    CheckIniText(key, "folder");
    size_t count = 0;
    FolderWalk walk;
    walk.onPicture = [&](const std::string&, const std::string& name) {
      ++count;
      linkedNames_.insert(LowerCase(name));
    };
    walk.onProblem = [&](const std::string& path, const std::string& reason) {
      warnings_ << "tarnix-build: note: " << path << ": " << reason << std::endl;
    };
    WalkPictureFolder(folder, walk);
    settings_.WriteString("Pictures", key, "1");
    if (!options_.quiet)
      log_ << "linked " << folder << " (" << count << " pictures now; the saver shows what is there when it runs)"
           << std::endl;
  }

  // The picture entries that `name` names: its stored name ("=" or "**" alike) or an entry of the
  // starting settings file's "Pictures" section, else its path inside each folder given.
  std::vector<std::string> PictureMatches(const std::string& name) const {
    const std::string key = FileNameToKey(KeyToFileName(name));
    for (const std::string& picture : settings_.ReadSection("Pictures"))
      if (SameText(picture, key)) return {picture};
    std::vector<std::string> matches;
    for (const FoundPicture& picture : pictures_)
      if (picture.given == name) matches.push_back(picture.key);
    return matches;
  }

  bool LeftOut(const std::string& name) const {
    return std::find(leftOut_.begin(), leftOut_.end(), name) != leftOut_.end() ||
           std::any_of(leftOut_.begin(), leftOut_.end(), [&](const std::string& path) {
             return SameText(fs::path(path).filename().string(), KeyToFileName(name));
           });
  }

  // The picture entry that `name` names (see PictureMatches). Nothing for a picture that was left
  // out, which is said.
  std::optional<std::string> PictureKey(const std::string& option, const std::string& name) {
    const std::vector<std::string> matches = PictureMatches(name);
    if (matches.size() == 1) return matches.front();
    // A picture of a linked folder goes by its file name, as the show looks its lines up.
    if (linkedNames_.count(LowerCase(KeyToFileName(name)))) return FileNameToKey(KeyToFileName(name));
    if (matches.size() > 1) {
      std::string names;
      for (const std::string& match : matches) names += (names.empty() ? "" : ", ") + KeyToFileName(match);
      throw TBuildUsageError(option + ": \"" + name + "\" is a picture of more than one folder given; name it by its stored name: " + names);
    }
    if (LeftOut(name)) {
      progress_.Clear();
      warnings_ << "tarnix-build: " << option << " \"" << name << "\" not written: that picture was left out" << std::endl;
      return std::nullopt;
    }
    throw TBuildUsageError(option + ": no picture named \"" + name + "\" in this build");
  }

  // The name and value of an option NAME=VALUE. A name may hold "=" itself, so the longest part
  // before an "=" that names a picture is the name; else the name ends at the first "=".
  std::pair<std::string, std::string> NameAndValue(const std::pair<std::string, std::string>& option) const {
    const std::string whole = option.first + "=" + option.second;
    for (size_t eq = whole.size(); (eq = whole.rfind('=', eq - 1)) != std::string::npos && eq > option.first.size();) {
      const std::string name = whole.substr(0, eq);
      if (!PictureMatches(name).empty() || LeftOut(name)) return {name, whole.substr(eq + 1)};
    }
    return option;
  }

  void ApplySettings() {
    if (!options_.title.empty()) {
      CheckIniText(options_.title, "title");
      settings_.WriteString("Set", "ScrName", options_.title);
    }
    for (const SettingAssignment& set : options_.setKeys)
      settings_.WriteString(set.key->section, set.key->name, set.value);
    for (const auto& option : options_.captions) {
      const auto [name, text] = NameAndValue(option);
      CheckIniText(text, "caption");
      if (auto key = PictureKey("--caption", name)) settings_.WriteString("captions", *key, text);
    }
    for (const auto& option : options_.effects) {
      const auto [name, list] = NameAndValue(option);
      std::string normal;
      try {
        normal = NormalizeEffectList(list);
      } catch (const TSettingError& error) {
        throw TBuildUsageError("--effects: " + std::string(error.what()));
      }
      if (auto key = PictureKey("--effects", name)) settings_.WriteString("effects", CaptionKey(*key), normal);
    }
    for (const auto& option : options_.intervals) {
      const auto [name, text] = NameAndValue(option);
      int32_t seconds = 0;
      if (!TryParseInteger(text, seconds) || seconds <= 0)
        throw TBuildUsageError("--interval: \"" + name + "\": \"" + text + "\" is not a number of seconds");
      if (auto key = PictureKey("--interval", name)) settings_.WriteString("intervals", CaptionKey(*key), std::to_string(seconds));
    }
    // A saver whose photographs give their own captions has captions too.
    const bool withCaptions =
        !settings_.ReadSection("captions").empty() || settings_.ReadInteger("Caption", "CaptionSource", 0) != 0;
    for (const SettingKey& key : SettingKeys())
      if (auto value = BuilderDefault(key, withCaptions); value && !settings_.ValueExists(key.section, key.name))
        settings_.WriteString(key.section, key.name, *value);
  }

  const BuildOptions& options_;
  std::ostream& log_;
  std::ostream& warnings_;
  const BuildFraction& fraction_;
  BuildProgress progress_;
  IniDocument settings_;
  PackageWriter writer_{options_.settingsName};
  std::vector<FoundPicture> found_;     // every picture file of the inputs
  std::vector<FoundPicture> pictures_;  // those that are embedded
  std::vector<std::string> leftOut_;    // how the person named those left out
  std::vector<std::string> renames_;
  std::set<std::string> taken_;         // stored names, lower-cased
  std::vector<uint64_t> sizes_;         // of each embedded file, in the writer's order
  size_t musicCount_ = 0;
  std::set<std::string> linkedNames_;  // lower case
};

}  // namespace

std::string DefaultRuntimePath() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "tarnix").string();
}

void BuildSaver(const BuildOptions& options, std::ostream& log, std::ostream& warnings, bool terminal,
                const BuildFraction& fraction) {
  SaverBuild(options, log, warnings, terminal, fraction).Run();
}

// What a person building a saver expects: given captions are shown (at the bottom of the screen)
// in letters readable on today's screens and on light skies, and every picture comes once before
// any comes again.
std::optional<std::string> BuilderDefault(const SettingKey& key, bool withCaptions) {
  struct Default {
    const char* section;
    const char* name;
    const char* value;
    bool withCaptionsOnly;
  };
  for (const Default& d : {Default{"Set", "ImageSequence", "2", false}, Default{"Caption", "FontSize", "14", false},
                           Default{"Caption", "CaptionOutline", "1", false}, Default{"Caption", "Position", "3", true}})
    if (SameText(key.section, d.section) && SameText(key.name, d.name) && (withCaptions || !d.withCaptionsOnly))
      return d.value;
  return std::nullopt;
}

std::vector<std::string> MusicFilesOf(const std::string& input) {
  std::vector<std::string> files;
  for (const fs::path& file : FilesOf(input, kMusicExtensions, "music files")) files.push_back(file.string());
  return files;
}

}  // namespace tarnix

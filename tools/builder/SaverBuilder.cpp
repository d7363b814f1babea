#include "tools/builder/SaverBuilder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "package/PackageWriter.h"
#include "platform/TextRoutines.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/TextCase.h"
#include "toolkit/base/TextEncoding.h"
#include "tools/builder/HackEntries.h"

namespace tarnix {
namespace fs = std::filesystem;
namespace {

const std::set<std::string> kPictureExtensions = {".jpg", ".jpeg", ".jpe", ".gif", ".png",
                                                  ".bmp", ".webp", ".tif", ".tiff", ".ico",
                                                  ".avif", ".heif", ".heic"};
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
  if (files.empty()) throw TPackageWriteError(std::string("no ") + what + " in " + input);
  std::sort(files.begin(), files.end());
  return files;
}

// A settings name or value line must stay one line of its own section.
void CheckIniText(const std::string& text, const std::string& what) {
  for (char c : text)
    if (c == '\r' || c == '\n' || c == '\0') throw TPackageWriteError(what + " \"" + text + "\" spans lines");
}

// The index key of an input file. In keys "**" stands for "=", so a file whose own name holds "**"
// would come out of the saver under another name.
std::string KeyOfFile(const fs::path& file) {
  const std::string name = file.filename().string();
  if (name.find("**") != std::string::npos)
    throw TPackageWriteError("\"" + file.string() + "\": a file name holding \"**\" cannot be embedded");
  return FileNameToKey(name);
}

class SaverBuild {
 public:
  SaverBuild(const BuildOptions& options, std::ostream& log) : options_(options), log_(log) {}

  void Run() {
    CheckOutputName();
    if (!options_.settingsPath.empty()) {
      std::error_code error;
      if (!fs::is_regular_file(options_.settingsPath, error))
        throw TPackageWriteError("missing input: " + options_.settingsPath);
      settings_ = IniDocument(options_.settingsPath);
    }
    for (const std::string& input : options_.pictures)
      for (const fs::path& file : FilesOf(input, kPictureExtensions, "pictures")) Embed(file, "Pictures");
    for (const std::string& input : options_.music)
      for (const fs::path& file : FilesOf(input, kMusicExtensions, "music files")) Embed(file, "Music");
    if (!options_.readmePath.empty()) {
      FilesOf(options_.readmePath, {}, "read-me");  // a folder or a missing file is refused
      AddFile("readme.txt", options_.readmePath);
    }
    for (const std::string& input : options_.otherFiles) {
      FilesOf(input, {}, "files");
      AddFile(KeyOfFile(input), input);
    }
    ApplySettings();
    // Made before anything is written, so that a path the entries cannot carry writes nothing.
    std::optional<HackEntries> entries;
    if (options_.hackEntry) entries = MakeHackEntries(Title(), fs::absolute(options_.outputPath).lexically_normal().string());

    std::string runtime = options_.runtimePath.empty() ? DefaultRuntimePath() : options_.runtimePath;
    std::error_code error;
    if (!fs::is_regular_file(runtime, error))
      throw TPackageWriteError("missing runtime: " + runtime + " (give one with --runtime)");
    writer_.SetRuntimePath(runtime);

    writer_.Write(options_.outputPath, settings_, [&](size_t done, size_t total, const std::string& key) {
      if (options_.quiet) return;
      if (done < total)
        log_ << "[" << done + 1 << "/" << total << "] " << key << std::endl;
    });
    if (!options_.quiet)
      log_ << "wrote " << options_.outputPath << " (" << fs::file_size(options_.outputPath, error)
           << " bytes; pictures: " << pictureCount_ << ", music files: " << musicCount_ << ")" << std::endl;
    if (entries) WriteEntries(*entries);
  }

 private:
  void CheckOutputName() {
    std::string extension = LowerCase(fs::path(options_.outputPath).extension().string());
    if (extension != ".scr" && extension != ".exe")
      throw TPackageWriteError("the output name must end in .scr (screen saver) or .exe (stand-alone show): " +
                               options_.outputPath);
    // A stand-alone show always runs full-screen, whatever a daemon asks.
    if (options_.hackEntry && extension != ".scr")
      throw TPackageWriteError("--hack-entry wants a screen saver (.scr), not " + options_.outputPath);
  }

  // The saver's title as the daemons list it; a saver without one goes by its file name.
  std::string Title() const {
    const std::string title = DisplayText(settings_.ReadString("Set", "ScrName", ""));
    return title.empty() ? fs::path(options_.outputPath).stem().string() : title;
  }

  void WriteEntries(const HackEntries& entries) {
    const std::string programs = ProgramsLinePath(options_.outputPath);
    const std::string desktop = DesktopFilePath(options_.outputPath);
    WriteFileAtomically(programs, entries.programsLine);
    WriteFileAtomically(desktop, entries.desktopFile);
    if (!options_.quiet) log_ << "wrote " << programs << " and " << desktop << std::endl;
  }

  void AddFile(const std::string& key, const std::string& path) {
    writer_.AddFile(EmbeddedFile{key, path, std::nullopt, options_.raw});
  }

  void Embed(const fs::path& file, const char* section) {
    std::string key = KeyOfFile(file);
    AddFile(key, file.string());
    settings_.WriteString(section, key, "1");
    if (std::string(section) == "Pictures")
      ++pictureCount_;
    else
      ++musicCount_;
  }

  // The picture entry that `name` (a file name, "=" or "**" alike) names: an embedded picture or an
  // entry of the starting settings file's "Pictures" section.
  std::string PictureKey(const std::string& name) const {
    std::string key = FileNameToKey(KeyToFileName(name));
    for (const std::string& picture : settings_.ReadSection("Pictures"))
      if (SameText(picture, key)) return picture;
    throw TPackageWriteError("no picture named \"" + name + "\" in this build");
  }

  void ApplySettings() {
    if (!options_.title.empty()) {
      CheckIniText(options_.title, "title");
      settings_.WriteString("Set", "ScrName", options_.title);
    }
    for (const SettingAssignment& set : options_.setKeys)
      settings_.WriteString(set.key->section, set.key->name, set.value);
    for (const auto& [name, text] : options_.captions) {
      CheckIniText(text, "caption");
      settings_.WriteString("captions", PictureKey(name), text);
    }
    for (const auto& [name, list] : options_.effects)
      settings_.WriteString("effects", CaptionKey(PictureKey(name)), NormalizeEffectList(list));
    for (const auto& [name, text] : options_.intervals) {
      int32_t seconds = 0;
      if (!TryParseInteger(text, seconds) || seconds <= 0)
        throw TPackageWriteError("interval of \"" + name + "\": \"" + text + "\" is not a number of seconds");
      settings_.WriteString("intervals", CaptionKey(PictureKey(name)), std::to_string(seconds));
    }
  }

  const BuildOptions& options_;
  std::ostream& log_;
  IniDocument settings_;
  PackageWriter writer_{options_.settingsName};
  size_t pictureCount_ = 0;
  size_t musicCount_ = 0;
};

}  // namespace

std::string DefaultRuntimePath() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "tarnix").string();
}

void BuildSaver(const BuildOptions& options, std::ostream& log) { SaverBuild(options, log).Run(); }

}  // namespace tarnix

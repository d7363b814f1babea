// Saving a project: the same inputs a tarnix-build command line gives, handed to the builder.
#include <sstream>

#include "package/PackageWriter.h"
#include "toolkit/base/FileBytes.h"
#include "tools/builder/SaverBuilder.h"
#include "tools/maker/MakerProject.h"
#include "tools/maker/PrivateFolder.h"

namespace tarnix {
namespace {

// The builder's lines, without the tag it gives them on a terminal.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tarnix-build: ", 0) == 0) line.erase(0, 14);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

BuildOptions MakerProject::ToBuildOptions(const std::string& outputPath, std::vector<std::string>* notes) {
  BuildOptions options;
  options.outputPath = outputPath;
  options.runtimePath = runtimePath_;
  for (const MakerPicture& picture : pictures_) {
    if (picture.linked) {
      options.links.push_back(picture.path);
      continue;
    }
    if (picture.unreadable) {
      if (notes) notes->push_back("left out " + picture.path + ": " + picture.reason);
      continue;
    }
    // A picture given as a file is named by its path as given, which no other picture shares.
    options.pictures.push_back(picture.path);
    if (!picture.caption.empty()) options.captions.emplace_back(picture.path, picture.caption);
    if (!picture.effects.empty()) options.effects.emplace_back(picture.path, picture.effects);
    if (!picture.interval.empty()) options.intervals.emplace_back(picture.path, picture.interval);
  }
  options.music = music_;
  if (!readme_.empty()) {
    options.readmePath = WorkFolder() + "readme.txt";
    WriteFileAtomically(options.readmePath, readme_);
  }
  // As --title and --set give them: the title first, then the options in the table's order.
  for (const auto& [key, value] : options_)
    if (key == FindSettingKey("Set", "ScrName"))
      options.title = value;
    else
      options.setKeys.push_back({key, value});
  return options;
}

MakerSaveResult MakerProject::Save(const std::string& outputPath, const std::function<void(double)>& progress) {
  MakerSaveResult result;
  std::ostringstream log, warnings;
  try {
    const BuildOptions options = ToBuildOptions(outputPath, &result.warnings);
    if (options.pictures.empty() && options.links.empty())
      throw TMakerError("there is no picture to show: add pictures or a linked folder first" +
                        std::string(result.warnings.empty() ? "" : " (those in the list cannot be shown)"));
    BuildSaver(options, log, warnings, false, progress);
  } catch (const TMakerError&) {
    throw;
  } catch (const std::exception& error) {
    throw TMakerError("the saver was not written: " + std::string(error.what()) + " (" + outputPath +
                      " is left as it was)");
  }
  for (std::string& line : Lines(warnings.str())) result.warnings.push_back(std::move(line));
  for (const std::string& line : Lines(log.str())) result.summary += (result.summary.empty() ? "" : "\n") + line;
  dirty_ = false;
  Changed(MakerChange::Saved);
  return result;
}

}  // namespace tarnix

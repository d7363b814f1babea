/*
 * Turns the picture list of the settings into what the library and the shuffle need. FolderOfEntry
 * decides whether an entry is a folder and resolves it, LibraryItemsOf maps the list through it,
 * and OpenShowLibrary hands the result to the library. KeptPassFile derives a file name from the
 * list's entries, so that lists with different entries keep separate passes.
 */
#include "show/PictureFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "library/ListCache.h"
#include "library/PathHash.h"
#include "package/RunState.h"
#include "platform/TextRoutines.h"

namespace tarnix {

std::string FolderOfEntry(const std::string& entry) {
  // An entry with "://" in it is no folder, even when it ends in a slash.
  if (entry.empty() || (entry.back() != '/' && entry.back() != '\\') || entry.find("://") != std::string::npos)
    return {};
  std::string folder = ReplaceAll(entry, "**", "=");
  folder.back() = '/';
  // A folder kept among favourites carries this mark in older lists.
  if (folder.starts_with("(Favorites) ") && !std::filesystem::is_directory(folder))
    StripPrefix(folder, "(Favorites) ", true);
  if (folder == "~/" || folder.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    // substr(1) drops only the "~" and keeps the slash: with HOME unset, "~/Pictures/" becomes
    // "/Pictures/".
    folder = std::string(home && *home ? home : "") + folder.substr(1);
  }
  std::error_code error;
  std::string full = std::filesystem::absolute(folder, error).lexically_normal().string();
  // Checked before full.back(), because a failed absolute() gives an empty path.
  if (error) return folder;
  if (full.back() != '/') full.push_back('/');
  return full;
}

std::vector<LibraryItem> LibraryItemsOf(const TStringList& pictureList) {
  std::vector<LibraryItem> items;
  items.reserve(pictureList.size());
  for (const std::string& entry : pictureList) {
    std::string folder = FolderOfEntry(entry);
    items.push_back(folder.empty() ? LibraryItem{entry, false} : LibraryItem{std::move(folder), true});
  }
  return items;
}

std::unique_ptr<PictureLibrary> OpenShowLibrary() {
  auto library = std::make_unique<PictureLibrary>(
      LibraryItemsOf(SaverSetting.PictureList),
      PictureLibrary::Options{RenderedShow ? std::string() : DefaultCacheFolder(), [](const std::string& line) {
                                std::fprintf(stderr, "tarnix: %s\n", line.c_str());
                              }});
  if (RenderedShow) library->WaitUntilScanned();
  return library;
}

std::string KeptPassFile(const TStringList& pictureList) {
  const std::string folder = DefaultCacheFolder();
  if (RenderedShow || folder.empty()) return {};
  // Sorted, because "Intelligent Random" shuffles the list itself at every start.
  TStringList entries = pictureList;
  std::sort(entries.begin(), entries.end());
  std::string joined;
  // The line end after each entry keeps "ab", "c" apart from "a", "bc", which would otherwise hash
  // alike.
  for (const std::string& entry : entries) joined.append(entry).push_back('\n');
  const uint64_t hash = PathHash(joined);
  char name[40];
  std::snprintf(name, sizeof name, "bag-%016llx", static_cast<unsigned long long>(hash));
  return folder + name;
}

}  // namespace tarnix

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "library/PictureLibrary.h"
#include "package/SaverSetting.h"

namespace tarnix {

// The folder an entry of the picture list names, as a full path ending with "/", or empty when the
// entry is a picture of its own. A folder entry ends with "/" or "\"; "~/" at its start is the
// user's home, and a relative folder is taken from the current folder.
std::string FolderOfEntry(const std::string& entry);

// The picture list as the library takes it: folder entries become folders to open.
std::vector<LibraryItem> LibraryItemsOf(const TStringList& pictureList);

// The library of the show: the picture list with its folders, the cache unless the show is rendered,
// and every problem it meets told on standard error. A rendered show waits here until every folder
// has been read, so that it shows the same pictures in the same order every time.
std::unique_ptr<PictureLibrary> OpenShowLibrary();

// Where the kept pass of the shuffle bag over this picture list lives; empty for a rendered show.
std::string KeptPassFile(const TStringList& pictureList);

}  // namespace tarnix

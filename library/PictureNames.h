#pragma once
#include <string_view>

namespace tarnix {

// True when a file name ends in the extension of a picture format the program can load (any case).
// Folders are scanned by name only; the content decides later, when the picture is loaded.
bool HasPictureExtension(std::string_view name);

}  // namespace tarnix

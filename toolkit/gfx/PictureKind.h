#pragma once
#include <string>

namespace tarnix {

// Which decoder a picture file goes to, told from its first bytes rather than its name.
enum class PictureKind { Jpeg, Gif, Webp, Other };

// Raises TGraphicError when the file cannot be opened.
PictureKind SniffPictureKind(const std::string& path);

}  // namespace tarnix

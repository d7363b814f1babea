/*
 * Picks a picture's decoder by comparing up to twelve leading bytes with known signatures;
 * whatever matches none, an empty file included, is Other.
 */
#include "toolkit/gfx/PictureKind.h"

#include <cstring>
#include <fstream>

#include "toolkit/gfx/Picture.h"

namespace tarnix {

PictureKind SniffPictureKind(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TGraphicError("cannot open " + path);
  char head[12] = {};
  in.read(head, sizeof head);
  // gcount guards each test, so a file shorter than a signature cannot match it.
  if (in.gcount() >= 3 && std::memcmp(head, "\xFF\xD8\xFF", 3) == 0) return PictureKind::Jpeg;
  if (in.gcount() >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0))
    return PictureKind::Gif;
  if (in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
    return PictureKind::Webp;
  return PictureKind::Other;
}

}  // namespace tarnix

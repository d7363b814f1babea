/*
 * Decides by the text after the last dot, compared in lower case, whether a file name belongs to a
 * picture.
 */
#include "library/PictureNames.h"

#include <algorithm>
#include <array>

#include "toolkit/base/TextCase.h"

namespace tarnix {

bool HasPictureExtension(std::string_view name) {
  static constexpr std::array<std::string_view, 14> kExtensions = {
      "jpg", "jpeg", "jpe", "gif", "png", "bmp", "webp", "tif", "tiff", "ico", "avif", "heif", "heic", "svg"};
  const size_t dot = name.rfind('.');
  // ".jpg" has its dot at 0 and is refused; "a.JPG" passes.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string extension = LowerCase(name.substr(dot + 1));
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

}  // namespace tarnix

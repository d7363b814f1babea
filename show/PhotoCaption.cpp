/*
 * Takes the caption from the photograph's tags when the source asks for one, and from the file
 * name when that tag is missing.
 */
#include "show/PhotoCaption.h"

#include "platform/TextRoutines.h"
#include "toolkit/gfx/PhotoTags.h"

namespace tarnix {

std::string PhotoCaption(const std::string& file, uint8_t source) {
  if (source == 1 || source == 2) {
    const PhotoTags tags = ReadPhotoTags(file);
    if (source == 1 && tags.Taken) return LocaleDate(tags.Taken->Year, tags.Taken->Month, tags.Taken->Day);
    if (source == 2 && !tags.Title.empty()) return tags.Title;
  }
  return FileNameWithoutExt(file);
}

}  // namespace tarnix

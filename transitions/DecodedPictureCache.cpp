/*
 * Keeps decoded pictures in a list ordered by last use: Find moves a hit to the front, Keep adds
 * there, and Shrink drops from the back. bytes_ is always the sum of the entries' Bytes.
 */
#include "transitions/DecodedPictureCache.h"

#include <sys/stat.h>

#include <algorithm>

namespace tarnix {
namespace {

// Alpha adds a byte per pixel: 100 x 50 with a stride of 400 takes 20000 bytes, or 25000 with
// alpha.
size_t PixelBytes(const Picture& picture) {
  const size_t rows = size_t(std::max(picture.Height(), 0));
  return picture.GetBitmap().Stride() * rows + (picture.HasAlpha() ? size_t(picture.Width()) * rows : 0);
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& file) {
  struct stat status;
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{int64_t(status.st_size), int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::list<DecodedPictureCache::Entry>::const_iterator DecodedPictureCache::Locate(const DecodeRequest& request,
                                                                                 const FileStamp& stamp) const {
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return e.Request == request && e.Stamp == stamp; });
}

std::optional<DecodedPicture> DecodedPictureCache::Find(const DecodeRequest& request, const FileStamp& stamp) {
  const auto at = Locate(request, stamp);
  if (at == entries_.end()) return std::nullopt;
  // Splicing relinks the node without copying the picture, and the iterator stays valid for the
  // return.
  entries_.splice(entries_.begin(), entries_, at);
  return at->Picture;
}

bool DecodedPictureCache::Holds(const DecodeRequest& request, const FileStamp& stamp) const {
  return Locate(request, stamp) != entries_.end();
}

void DecodedPictureCache::Keep(const DecodeRequest& request, const FileStamp& stamp, const DecodedPicture& picture) {
  const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Request == request; });
  // The old entry goes even if the new picture is then not kept.
  if (same != entries_.end()) {
    bytes_ -= same->Bytes;
    entries_.erase(same);
  }
  const size_t bytes = PixelBytes(picture.Picture);
  // Also ensures that the subtraction below cannot wrap: bound 100 and 30 new bytes leave room for
  // 70.
  if (!picture.Loaded || bytes > bound_) return;
  Shrink(bound_ - bytes);
  entries_.push_front({request, stamp, picture, bytes});
  bytes_ += bytes;
}

void DecodedPictureCache::SetBound(size_t boundBytes) {
  bound_ = boundBytes;
  Shrink(bound_);
}

void DecodedPictureCache::Shrink(size_t room) {
  // More bytes than room means that an entry is left to drop.
  while (bytes_ > room) {
    bytes_ -= entries_.back().Bytes;
    entries_.pop_back();
  }
}

}  // namespace tarnix

#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "transitions/PictureReadAhead.h"

namespace tarnix {

// What tells a file replaced or rewritten on disk from the one decoded before.
struct FileStamp {
  int64_t Size = 0;
  int64_t ModifiedNs = 0;  // modification time, nanoseconds since the epoch
  bool operator==(const FileStamp&) const = default;
};

// The file's stamp; nullopt when it cannot be read (the file does not exist, say), and then
// the file is never served from the cache.
std::optional<FileStamp> StampOf(const std::string& file);

// Pictures decoded before, kept for their next showing, so that a show that comes round to a
// picture again does not decode it again. A picture is found by its request and its file's stamp.
// Holds at most the bound in pixel bytes (a picture larger than the bound is not kept) and lets
// the least recently used go first. Used from one thread.
class DecodedPictureCache {
 public:
  explicit DecodedPictureCache(size_t boundBytes) : bound_(boundBytes) {}

  // A copy of the picture kept for this request and stamp, now the most recently used.
  std::optional<DecodedPicture> Find(const DecodeRequest& request, const FileStamp& stamp);
  // Whether a picture is kept for this request and stamp; its place in the order stays.
  bool Holds(const DecodeRequest& request, const FileStamp& stamp) const;
  // Keeps a copy of a loaded picture as the most recently used, in place of what was kept for the
  // same request (the file as it was before); older pictures go until it fits in the bound.
  void Keep(const DecodeRequest& request, const FileStamp& stamp, const DecodedPicture& picture);
  // A new bound; 0 keeps nothing.
  void SetBound(size_t boundBytes);
  size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    DecodeRequest Request;
    FileStamp Stamp;
    DecodedPicture Picture;
    size_t Bytes;
  };
  std::list<Entry>::const_iterator Locate(const DecodeRequest& request, const FileStamp& stamp) const;
  void Shrink(size_t room);
  size_t bound_;
  size_t bytes_ = 0;
  std::list<Entry> entries_;  // the most recently used first; a show holds few enough to search
};

}  // namespace tarnix

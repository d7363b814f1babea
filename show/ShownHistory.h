#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace tarnix {

// The pictures a show has shown, oldest first, and the place that stepping back and forth moves
// along them: back through the last `capacity`, forward again up to the newest, from where the show
// picks new pictures as usual.
class ShownHistory {
 public:
  struct Entry {
    int32_t index;    // in the picture library
    std::string path; // as the library gives it, before it was resolved
    bool listEntry;
  };
  explicit ShownHistory(size_t capacity) : capacity_(capacity) {}

  // A new picture after the newest; the place moves to it.
  void Push(Entry entry);
  // Moves the place one back (nullptr at the oldest) or one forward (nullptr at the newest).
  const Entry* Back();
  const Entry* Forward();
  // The entry Forward would move to, the place kept.
  const Entry* Next() const;
  // The place, to go back to when no picture in a direction could be shown.
  size_t Place() const { return place_; }
  void SetPlace(size_t place) { place_ = place; }

 private:
  size_t capacity_;
  std::deque<Entry> entries_;
  size_t place_ = 0;  // index of the entry on screen; entries_.size() when empty
};

}  // namespace tarnix

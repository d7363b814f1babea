/*
 * Keeps a bounded queue of entries and an index into it; stepping moves only the index, and the
 * entries change only when one is pushed.
 */
#include "show/ShownHistory.h"

namespace tarnix {

void ShownHistory::Push(Entry entry) {
  entries_.push_back(std::move(entry));
  if (entries_.size() > capacity_) entries_.pop_front();
  // Set after the drop: with capacity 100, the 101st entry lands at 99.
  place_ = entries_.size() - 1;
}

const ShownHistory::Entry* ShownHistory::Back() {
  if (entries_.empty() || place_ == 0) return nullptr;
  return &entries_[--place_];
}

const ShownHistory::Entry* ShownHistory::Forward() {
  const Entry* next = Next();
  if (next) ++place_;
  return next;
}

const ShownHistory::Entry* ShownHistory::Next() const {
  if (place_ + 1 >= entries_.size()) return nullptr;
  return &entries_[place_ + 1];
}

}  // namespace tarnix

#include "library/ShuffleBag.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "toolkit/base/FileBytes.h"
#include "toolkit/base/Random.h"

namespace tarnix {

void ShuffleBag::Grow(size_t count, const std::function<bool(size_t)>& shownInPass) {
  for (; count_ < count; ++count_)
    if (!shownInPass || !shownInPass(count_)) bag_.push_back(uint32_t(count_));
}

size_t ShuffleBag::Draw() {
  beganPass_ = bag_.empty();
  bool setAside = false;
  if (beganPass_) {
    for (size_t i = 0; i < count_; ++i)
      if (i != last_ || count_ == 1) bag_.push_back(uint32_t(i));
    setAside = count_ >= 2 && last_ && *last_ < count_;
  }
  const size_t at = size_t(Random(int32_t(bag_.size())));
  const size_t picture = bag_[at];
  bag_[at] = bag_.back();
  bag_.pop_back();
  if (setAside) bag_.push_back(uint32_t(*last_));
  last_ = picture;
  return picture;
}

namespace {

constexpr std::string_view kHeader = "tarnix shuffle bag 1\n";

}  // namespace

KeptPass::KeptPass(std::string file) : file_(std::move(file)) {
  if (file_.empty()) return;
  const std::optional<std::string> bytes = ReadFileBytes(file_);
  if (!bytes || !std::string_view(*bytes).starts_with(kHeader)) return;
  // A record cut short by a show that ended while writing it is left out.
  const size_t records = (bytes->size() - kHeader.size()) / sizeof(uint64_t);
  shown_.resize(records);
  if (records == 0) return;
  std::memcpy(shown_.data(), bytes->data() + kHeader.size(), records * sizeof(uint64_t));
  last_ = shown_.back();
  std::sort(shown_.begin(), shown_.end());
}

bool KeptPass::Shown(uint64_t hash) const { return std::binary_search(shown_.begin(), shown_.end(), hash); }

bool KeptPass::Record(uint64_t hash, bool beganPass) {
  if (beganPass) shown_.clear();
  shown_.insert(std::upper_bound(shown_.begin(), shown_.end(), hash), hash);
  last_ = hash;
  if (file_.empty()) return true;
  // Records are in this machine's byte order: the file never leaves the user's cache.
  const auto bytesOf = [](const uint64_t& value) {
    return std::string_view(reinterpret_cast<const char*>(&value), sizeof value);
  };
  if (!beganPass) {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
      const bool written = WriteAll(fd, bytesOf(hash));
      ::close(fd);
      return written;
    }
  }
  // A new pass, or a file that has gone: the whole pass, with the last draw last.
  std::string text(kHeader);
  for (const uint64_t& shown : shown_)
    if (shown != hash) text.append(bytesOf(shown));
  text.append(bytesOf(hash));
  try {
    WriteFileAtomically(file_, text);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace tarnix

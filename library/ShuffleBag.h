#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnix {

// The order of "Intelligent Random" over a library: pictures are drawn from a bag without putting
// them back, so none comes twice before every picture in the bag has come once. Pictures found
// later join the bag of the current pass. When the bag is empty it is filled again, and the first
// picture of the new pass is never the one shown last. Draws use the process random generator.
class ShuffleBag {
 public:
  // Pictures `Count()`..`count`-1 join the bag, except those `shownInPass` names (pictures drawn in
  // the pass a previous run left unfinished).
  void Grow(size_t count, const std::function<bool(size_t)>& shownInPass = {});
  size_t Count() const { return count_; }
  // The picture shown last in a previous run, so that a pass starting now does not open with it.
  void SetLast(size_t index) { last_ = index; }

  // The next picture; Count() must not be 0.
  size_t Draw();
  // Whether the last Draw began a new pass.
  bool BeganPass() const { return beganPass_; }

 private:
  std::vector<uint32_t> bag_;  // pictures not yet drawn in this pass
  size_t count_ = 0;
  std::optional<size_t> last_;
  bool beganPass_ = false;
};

// A shuffle bag's pass kept in a file between runs: the hashes of the pictures drawn in the pass so
// far, one appended per draw, so a show stopped at any moment loses at most the draw in progress.
class KeptPass {
 public:
  // Reads the pass kept in `file`; a missing or foreign file keeps nothing. `file` empty: nothing
  // is read or written.
  explicit KeptPass(std::string file);

  bool Shown(uint64_t hash) const;
  bool Empty() const { return shown_.empty(); }
  std::optional<uint64_t> Last() const { return last_; }
  // Records a draw; `beganPass` forgets the pass before it. False when the file cannot be written.
  bool Record(uint64_t hash, bool beganPass);

 private:
  std::string file_;
  std::vector<uint64_t> shown_;  // sorted
  std::optional<uint64_t> last_;
};

}  // namespace tarnix

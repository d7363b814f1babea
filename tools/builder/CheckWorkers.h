#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tarnix {

// Why an input cannot be used, or nothing when it can.
using CheckResult = std::optional<std::string>;

// The threads that check the pictures of a build: one per usable processor, at most 8, which
// keeps a large machine's other work and the memory of the pictures in hand within bounds.
unsigned CheckThreads();

// Runs check(0) ... check(count - 1) on up to `threads` worker threads while the calling thread
// reports. Each time checks end, it hears report(i, result) for every i, in order, whose check and
// all those before it have ended, then ended(i) for each check that just ended, in the order they
// ended; both run on the calling thread only. A check that throws has its exception rethrown in its
// place in that order. No check starts while the calling thread runs callbacks, so that one which
// throws (a caller giving up) or a check's exception rethrown starts none: the workers end the
// checks in hand and the exception goes on.
void RunChecks(size_t count, unsigned threads, const std::function<CheckResult(size_t index)>& check,
               const std::function<void(size_t index, const CheckResult& result)>& report,
               const std::function<void(size_t index)>& ended);

}  // namespace tarnix

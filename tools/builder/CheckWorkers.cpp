/*
 * Spreads checks over worker threads and hands their outcomes back on the calling thread. Workers
 * take indexes from a shared counter and queue them in justEnded when finished; the calling thread
 * empties that queue in batches, runs the callbacks and then lets the workers go on. One mutex
 * guards the counter, the queue and both flags.
 */
#include "tools/builder/CheckWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/base/AtScopeEnd.h"
#include "toolkit/base/Processors.h"

namespace tarnix {

unsigned CheckThreads() { return std::min(UsableProcessors(), 8u); }

void RunChecks(size_t count, unsigned threads, const std::function<CheckResult(size_t index)>& check,
               const std::function<void(size_t index, const CheckResult& result)>& report,
               const std::function<void(size_t index)>& ended) {
  std::vector<CheckResult> results(count);
  std::vector<std::exception_ptr> failures(count);
  std::mutex mutex;
  std::condition_variable endedSome, resumed;
  size_t next = 0;                // the next check a worker takes
  bool calling = false;           // the calling thread runs callbacks, which may give up
  bool stop = false;              // no further check starts
  std::vector<size_t> justEnded;  // ended, not yet taken by the calling thread
  auto work = [&] {
    for (;;) {
      size_t index;
      {
        std::unique_lock lock(mutex);
        resumed.wait(lock, [&] { return !calling || stop; });
        if (stop || next == count) return;
        index = next++;
      }
      try {
        results[index] = check(index);
      } catch (...) {
        // Kept for the calling thread, as an exception leaving a thread's function would end the
        // process.
        failures[index] = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        justEnded.push_back(index);
      }
      endedSome.notify_one();
    }
  };
  const auto goOn = [&](bool stopping) {
    {
      std::lock_guard lock(mutex);
      calling = false;
      stop = stop || stopping;
    }
    resumed.notify_all();
  };
  std::vector<std::thread> workers;
  // Declared after workers so that it runs before they are destroyed, on a throw too. Stopping
  // comes first: a worker still waiting on `calling` would never be joined.
  const AtScopeEnd joined([&] {
    goOn(true);
    for (std::thread& worker : workers) worker.join();
  });
  // Zero threads still gives one worker; a count of zero starts none.
  for (size_t n = std::min<size_t>(std::max(threads, 1u), count); workers.size() < n;) workers.emplace_back(work);

  // Results are read only once their index came through `justEnded`, under the mutex the worker
  // wrote them before.
  std::vector<bool> known(count);
  std::vector<size_t> taken;
  for (size_t reported = 0; reported < count;) {
    {
      std::unique_lock lock(mutex);
      endedSome.wait(lock, [&] { return !justEnded.empty(); });
      taken.swap(justEnded);
      calling = true;
    }
    for (size_t index : taken) known[index] = true;
    // If check 2 ends first, it waits here until 0 and 1 have ended too, though ended(2) is called
    // at once.
    for (; reported < count && known[reported]; ++reported) {
      if (failures[reported]) std::rethrow_exception(failures[reported]);
      report(reported, results[reported]);
    }
    for (size_t index : taken) ended(index);
    // Must be empty before the next swap, or old indexes would return to justEnded.
    taken.clear();
    goOn(false);
  }
}

}  // namespace tarnix

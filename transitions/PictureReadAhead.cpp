/*
 * Runs a decode function on a worker thread and passes its picture or exception back through
 * fields guarded by one mutex. Ask stores a request and wakes the worker; Run decodes it unlocked,
 * then publishes the outcome and signals done_, which Take and Wait sleep on. Ask, Take and Stop
 * all discard the current state through ForgetLocked, whose generation count makes a decode still
 * in progress stale.
 */
#include "transitions/PictureReadAhead.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace tarnix {

PictureReadAhead::PictureReadAhead(Decoder decode) : decode_(std::move(decode)) {}

PictureReadAhead::~PictureReadAhead() { Stop(); }

// The caller must hold mutex_.
std::optional<DecodedPicture> PictureReadAhead::ForgetLocked() {
  asked_.reset();
  pending_ = false;
  done_ = false;
  failure_ = nullptr;
  ++generation_;
  return std::exchange(result_, std::nullopt);
}

void PictureReadAhead::Ask(DecodeRequest request) {
  std::optional<DecodedPicture> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped = ForgetLocked();
    if (!worker_.joinable()) {
      try {
        worker_ = std::thread([this] { Run(); });
      } catch (const std::system_error& error) {
        if (!startFailureSaid_)
          std::fprintf(stderr, "tarnix: cannot start the thread that reads pictures ahead (%s); each picture is "
                               "decoded when it is due\n", error.what());
        startFailureSaid_ = true;
        // The request is not stored, so a later Take returns nullopt instead of waiting for a
        // worker that does not exist.
        return;
      }
    }
    asked_ = std::move(request);
    pending_ = true;
  }
  changed_.notify_all();
}

std::optional<DecodedPicture> PictureReadAhead::Take(const DecodeRequest& request) {
  std::optional<DecodedPicture> result;  // freed, when not wanted, outside the lock
  std::exception_ptr failure;
  bool asked = false;
  {
    std::unique_lock lock(mutex_);
    asked = asked_ && *asked_ == request;
    if (asked) {
      changed_.wait(lock, [this] { return done_; });
      failure = failure_;
    }
    result = ForgetLocked();
  }
  // The state is already cleared here, so a failure is raised once; taking the same request again
  // gives nullopt.
  if (failure) std::rethrow_exception(failure);
  if (!asked) return std::nullopt;
  return result;
}

void PictureReadAhead::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !asked_ || done_; });
}

void PictureReadAhead::Stop() {
  std::optional<DecodedPicture> dropped;
  {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) return;
    stopping_ = true;
    dropped = ForgetLocked();
  }
  changed_.notify_all();
  // Joined without the lock, because Run must reacquire mutex_ before it can see stopping_ and
  // return.
  worker_.join();
  std::lock_guard lock(mutex_);
  // Without this reset, a worker started by a later Ask would return at once.
  stopping_ = false;
}

void PictureReadAhead::SetYielding(bool yielding) {
  std::lock_guard lock(mutex_);
  yielding_ = yielding;
}

void PictureReadAhead::Run() {
  std::unique_lock lock(mutex_);
  if (yielding_) {
    // The lowest priority of the machine's ordinary threads: on Linux a thread has a nice value
    // of its own, and the threads libwebp starts for a decode inherit it.
    if (setpriority(PRIO_PROCESS, id_t(gettid()), 19) != 0)
      std::fprintf(stderr, "tarnix: cannot give the thread that reads pictures ahead the lowest priority (%s); it "
                           "decodes beside the others\n", std::strerror(errno));
  }
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_; });
    if (stopping_) return;
    pending_ = false;
    // Copied, since Ask or Take may replace or clear asked_ while the decode runs unlocked.
    const DecodeRequest request = *asked_;
    const uint64_t generation = generation_;
    lock.unlock();
    std::optional<DecodedPicture> decoded;
    std::exception_ptr failure;
    try {
      decoded = decode_(request);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // For example, a first Ask makes the generation 1 and a second, during the decode, makes it 2:
    // the first result is discarded, and pending_ sends the loop straight to the new request.
    if (generation != generation_) {
      // Dropped while it was decoded: nobody wants it.
      lock.unlock();
      decoded.reset();
      failure = nullptr;
      lock.lock();
      continue;
    }
    result_ = std::move(decoded);
    failure_ = failure;
    done_ = true;
    changed_.notify_all();
  }
}

}  // namespace tarnix

#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "toolkit/gfx/Picture.h"

namespace tarnix {

// What a picture file is decoded for: the box it will be fitted into, or cover with Cover (0 x 0:
// its full size), whether a drawing may be drawn larger than its own size to fill that box, and
// the colour its transparent parts become.
struct DecodeRequest {
  std::string File;
  int32_t WantWidth = 0, WantHeight = 0;
  bool Cover = false;
  bool EnlargeDrawing = false;
  TColor Backdrop = 0;
  bool operator==(const DecodeRequest&) const = default;
};

// A decoded picture with its own size, which a picture decoded at a reduced size differs from.
// Not Loaded: the file gave nothing and the picture is empty (a JPEG that does not exist).
struct DecodedPicture {
  tarnix::Picture Picture;
  PictureSize Own;
  bool Loaded = false;
};

// Decodes the picture that is to be shown next on a worker thread, one picture at a time, while
// the UI thread goes on, so that the picture is decoded by the time it is due. The worker sees
// only the request and its result, which it hands over under the lock. The worker starts with
// the first request and runs until Stop or destruction. Used from one thread (the UI thread).
class PictureReadAhead {
 public:
  using Decoder = std::function<DecodedPicture(const DecodeRequest&)>;
  // `decode` runs on the worker, so it must not touch what the UI thread uses.
  explicit PictureReadAhead(Decoder decode);
  ~PictureReadAhead();  // as Stop
  PictureReadAhead(const PictureReadAhead&) = delete;
  PictureReadAhead& operator=(const PictureReadAhead&) = delete;

  // Has the picture decoded for `request`; what was read ahead before is dropped (a decode of it
  // in progress runs to its end, and its picture is freed). When no worker thread can be started,
  // says so once, and nothing is read ahead.
  void Ask(DecodeRequest request);
  // For the request asked last: waits until its decode is done, and hands its picture over or
  // raises what the decode raised. For any other request, or none asked: nullopt, and the
  // read-ahead is dropped. Either way nothing is read ahead afterwards.
  std::optional<DecodedPicture> Take(const DecodeRequest& request);
  // Blocks until the picture asked for is decoded; at once when none is asked.
  void Wait();
  // Ends the worker once the decode in hand is done, and frees what was read ahead. A later Ask
  // starts a worker again.
  void Stop();
  // Whether the worker decodes at the lowest priority, mostly on processors that the machine's
  // other threads leave idle: for a rendered show, whose encoder should have every processor it
  // can use. Applies to a worker started after it.
  void SetYielding(bool yielding);

 private:
  void Run();
  // Forgets the request and its result; the result is handed out to be freed outside the lock.
  std::optional<DecodedPicture> ForgetLocked();

  const Decoder decode_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The request asked for (being decoded, waiting for the worker, or done), and whether the worker
  // has yet to take it up.
  std::optional<DecodeRequest> asked_;
  bool pending_ = false;
  // Counts requests, so that the worker can tell a decode that was dropped meanwhile.
  uint64_t generation_ = 0;
  bool done_ = false;
  std::optional<DecodedPicture> result_;
  std::exception_ptr failure_;
  bool stopping_ = false;
  bool startFailureSaid_ = false;
  bool yielding_ = false;
  std::thread worker_;
};

}  // namespace tarnix

#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix {

// Writes PNG files on worker threads while the caller goes on composing: each frame is copied
// into a bitmap of the pool (their memory is kept from frame to frame) and encoded by the next
// free worker. A frame saved again is not encoded again: its file gets the bytes made for the
// first. At most a few frames wait (up to 128 MiB of them), so a slow disk holds the caller back
// instead of filling the memory. The files are those SavePng writes, byte for byte.
class PngEncoderPool {
 public:
  explicit PngEncoderPool(unsigned workers);
  ~PngEncoderPool();  // waits for the frames in hand; failures are dropped (call Finish to see them)
  PngEncoderPool(const PngEncoderPool&) = delete;
  PngEncoderPool& operator=(const PngEncoderPool&) = delete;

  // Queues frame for path; raises the first failure of an earlier frame.
  void Save(const Bitmap& frame, std::string path);
  // Queues the frame of the last Save once more, for path.
  void SaveAgain(std::string path);
  // Waits until every queued frame is written; raises the first failure.
  void Finish();

 private:
  struct Encoded {
    std::string Bytes;
    bool Done = false, Failed = false;
  };
  struct Job {
    Bitmap* Frame;  // none when the file repeats an earlier frame
    std::shared_ptr<Encoded> Png;
    std::string Path;
  };
  void Queue(Job job, std::unique_lock<std::mutex>& lock);
  bool MayAddBitmap(const Bitmap& frame) const;  // with mutex_ held
  void Work();
  void RaiseFailure();  // with mutex_ held

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::shared_ptr<Encoded> last_;                // the PNG of the last frame saved
  std::vector<Bitmap*> spare_;                   // bitmaps free for the next frame
  std::vector<std::unique_ptr<Bitmap>> frames_;  // all of them
  size_t busy_ = 0;                              // jobs taken by workers and not yet done
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> workers_;
};

}  // namespace tarnix

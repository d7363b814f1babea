#include "transitions/PictureReadAhead.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnix {
namespace {

// A decoder the test holds at a gate: it says which request it has begun, waits until the test
// lets decodes through, and then gives a picture of the wanted size in the backdrop colour, or
// fails for a file named "bad".
class GatedDecoder {
 public:
  PictureReadAhead::Decoder Decoder() {
    return [this](const DecodeRequest& request) {
      std::unique_lock lock(mutex_);
      begun_.push_back(request.File);
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      ++finished_;
      changed_.notify_all();
      lock.unlock();
      if (request.File == "bad") throw TGraphicError("bad: not a picture");
      DecodedPicture decoded;
      decoded.Picture.Assign(Bitmap(request.WantWidth, request.WantHeight, request.Backdrop));
      decoded.Own = {request.WantWidth * 2, request.WantHeight * 2};
      decoded.Loaded = true;
      return decoded;
    };
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void WaitBegun(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return begun_.size() >= count; });
  }
  // Lets the decodes through once `count` of them have begun.
  void OpenAfterBegun(size_t count) {
    WaitBegun(count);
    Open();
  }
  std::vector<std::string> Begun() {
    std::lock_guard lock(mutex_);
    return begun_;
  }
  int Finished() {
    std::lock_guard lock(mutex_);
    return finished_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> begun_;
  int finished_ = 0;
  bool open_ = false;
};

DecodeRequest Request(const std::string& file) { return {file, 40, 30, false, false, RGB(10, 20, 30)}; }

TEST(PictureReadAhead, TakeWaitsForTheDecodeInHandAndTheFileIsDecodedOnce) {
  GatedDecoder decoder;
  PictureReadAhead ahead(decoder.Decoder());
  ahead.Ask(Request("a.png"));
  // The decode is held until it has begun, so Take finds it in progress and must wait for it.
  std::thread opener([&] { decoder.OpenAfterBegun(1); });
  std::optional<DecodedPicture> taken = ahead.Take(Request("a.png"));
  opener.join();
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->Loaded);
  EXPECT_EQ(taken->Picture.Width(), 40);
  EXPECT_EQ(taken->Own.Width, 80);
  EXPECT_EQ(decoder.Begun(), std::vector<std::string>{"a.png"});
  // Handed over once: the next load of the same file decodes it itself.
  EXPECT_FALSE(ahead.Take(Request("a.png")));
  EXPECT_EQ(decoder.Begun().size(), 1u);
}

TEST(PictureReadAhead, AnyDifferenceInTheRequestDropsTheReadAhead) {
  const DecodeRequest asked = Request("a.png");
  auto changed = [&](auto change) {
    DecodeRequest request = asked;
    change(request);
    return request;
  };
  const DecodeRequest others[] = {
      changed([](DecodeRequest& r) { r.File = "b.png"; }),
      changed([](DecodeRequest& r) { r.WantWidth = 41; }),
      changed([](DecodeRequest& r) { r.WantHeight = 0; }),
      changed([](DecodeRequest& r) { r.Cover = true; }),
      changed([](DecodeRequest& r) { r.EnlargeDrawing = true; }),
      changed([](DecodeRequest& r) { r.Backdrop = RGB(10, 20, 31); }),
  };
  for (const DecodeRequest& other : others) {
    SCOPED_TRACE(other.File + " " + std::to_string(other.WantWidth) + "x" + std::to_string(other.WantHeight));
    GatedDecoder decoder;
    decoder.Open();
    PictureReadAhead ahead(decoder.Decoder());
    ahead.Ask(asked);
    ahead.Wait();
    EXPECT_FALSE(ahead.Take(other));
    // Dropped: the picture asked for is not handed out later either.
    EXPECT_FALSE(ahead.Take(asked));
  }
}

TEST(PictureReadAhead, AFailureIsRaisedWhenThePictureIsTakenAndOnlyThen) {
  GatedDecoder decoder;
  decoder.Open();
  PictureReadAhead ahead(decoder.Decoder());
  ahead.Ask(Request("bad"));
  ahead.Wait();  // failed by now, and kept for its Take
  try {
    ahead.Take(Request("bad"));
    ADD_FAILURE() << "the failure was not raised";
  } catch (const TGraphicError& error) {
    EXPECT_STREQ(error.what(), "bad: not a picture");
  }
  EXPECT_FALSE(ahead.Take(Request("bad")));
  // A failure that was dropped is never raised.
  ahead.Ask(Request("bad"));
  ahead.Wait();
  EXPECT_FALSE(ahead.Take(Request("a.png")));
}

TEST(PictureReadAhead, ANewAskReplacesTheOneInProgress) {
  GatedDecoder decoder;
  PictureReadAhead ahead(decoder.Decoder());
  ahead.Ask(Request("a.png"));
  ahead.Ask(Request("b.png"));
  std::thread opener([&] { decoder.OpenAfterBegun(1); });
  std::optional<DecodedPicture> taken = ahead.Take(Request("b.png"));
  opener.join();
  ASSERT_TRUE(taken);
  // a.png may have begun before b.png was asked for; b.png is decoded once either way.
  const std::vector<std::string> begun = decoder.Begun();
  ASSERT_FALSE(begun.empty());
  EXPECT_EQ(begun.back(), "b.png");
  EXPECT_LE(begun.size(), 2u);
}

// Ending the worker waits for the picture being decoded, which is then freed with the rest.
TEST(PictureReadAhead, StopOrDestructionEndsTheWorkerAfterTheDecodeInHand) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "stopped");
    GatedDecoder decoder;
    auto ahead = std::make_unique<PictureReadAhead>(decoder.Decoder());
    ahead->Ask(Request("a.png"));
    decoder.WaitBegun(1);
    ahead->Ask(Request("b.png"));  // waits for the worker, which is in a.png's decode
    std::thread opener([&] { decoder.Open(); });
    if (destroy)
      ahead.reset();
    else
      ahead->Stop();
    // Every decode that began has ended: none is left running on a worker of an ended read-ahead.
    const size_t begun = decoder.Begun().size();
    EXPECT_EQ(decoder.Finished(), int(begun));
    opener.join();
    if (!destroy) {
      // Nothing is kept, and nothing more is decoded; a later request starts a worker again.
      EXPECT_FALSE(ahead->Take(Request("b.png")));
      ahead->Ask(Request("c.png"));
      EXPECT_TRUE(ahead->Take(Request("c.png")));
      EXPECT_EQ(decoder.Begun().size(), begun + 1);
      EXPECT_EQ(decoder.Begun().back(), "c.png");
    }
  }
}

// A yielding worker decodes at the lowest priority of ordinary threads, and decodes all the same.
TEST(PictureReadAhead, AYieldingWorkerDecodesAtIdlePriority) {
  for (bool yielding : {false, true}) {
    SCOPED_TRACE(yielding ? "yielding" : "not yielding");
    int nice = -100;
    PictureReadAhead ahead([&nice](const DecodeRequest& request) {
      nice = getpriority(PRIO_PROCESS, id_t(gettid()));
      DecodedPicture decoded;
      decoded.Picture.Assign(Bitmap(request.WantWidth, request.WantHeight));
      decoded.Loaded = true;
      return decoded;
    });
    ahead.SetYielding(yielding);
    ahead.Ask(Request("a.png"));
    std::optional<DecodedPicture> taken = ahead.Take(Request("a.png"));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Picture.Width(), 40);
    EXPECT_EQ(nice, yielding ? 19 : getpriority(PRIO_PROCESS, id_t(gettid())));
  }
}

}  // namespace
}  // namespace tarnix

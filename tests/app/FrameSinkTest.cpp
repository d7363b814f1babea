#include "app/FrameSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/base/FileBytes.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {
namespace {

namespace fs = std::filesystem;

struct FrameSinkTest : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("tarnix-frame-sink-" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(root); }
  void TearDown() override { fs::remove_all(root); }
};

// Frames that differ in every one of them, with rows padded (width 33) and not.
Bitmap Frame(int32_t w, int32_t h, int k) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < 3 * w; ++x) b.Row(y)[x] = uint8_t(x * 7 + y * 3 + k * 29);
  return b;
}

// Which frame each output frame shows: new ones, and runs of repeats, also at the start of a
// run of new frames that reuses the pool's bitmaps or the pipe's buffers.
std::vector<int> Sequence(int frames) {
  std::vector<int> shown;
  for (int k = 0; k < frames; ++k) {
    shown.push_back(k);
    if (k % 5 == 2)
      for (int r = 0; r < k % 7; ++r) shown.push_back(k);
  }
  return shown;
}

void WriteSequence(FrameSink& sink, const std::vector<int>& shown, int32_t w, int32_t h) {
  for (size_t i = 0; i < shown.size(); ++i) {
    if (i > 0 && shown[i] == shown[i - 1])
      sink.Repeat();
    else
      sink.Write(Frame(w, h, shown[i]));
  }
  sink.Finish();
}

TEST_F(FrameSinkTest, FramesEncodedInParallelAreTheFilesOfTheSerialEncoder) {
  // More frames than the pool holds, so that its bitmaps are reused.
  const std::vector<int> shown = Sequence(80);
  for (int32_t w : {33, 64}) {
    const fs::path folder = root / std::to_string(w);
    WriteSequence(*OpenPngFolder(folder.string()), shown, w, 20);
    for (size_t i = 0; i < shown.size(); ++i) {
      const std::string serial = (root / "serial.png").string();
      SavePng(Frame(w, 20, shown[i]), serial);
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06zu.png", i);
      const auto written = ReadFileBytes((folder / name).string());
      ASSERT_TRUE(written) << name;
      EXPECT_TRUE(*written == ReadFileBytes(serial).value()) << w << " " << name;
    }
    char after[32];
    std::snprintf(after, sizeof after, "frame-%06zu.png", shown.size());
    EXPECT_FALSE(fs::exists(folder / after));
  }
}

// The video writer gets every frame whole and in order, rows packed, repeats included, also when
// the frames outnumber the buffers they go through and the reader takes them late.
TEST_F(FrameSinkTest, VideoWriterGetsEveryFrameInOrder) {
  // A stand-in ffmpeg on the path keeps what it reads in the file named last, slowly.
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  const std::string standIn = (bin / "ffmpeg").string();
  WriteFileAtomically(standIn, "#!/bin/sh\nfor a; do out=$a; done\nsleep 0.2\nexec cat > \"$out\"\n");
  fs::permissions(standIn, fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  // Rows of 641 pixels are padded in the bitmap; a pipe holds about four frames, and the frames
  // outnumber the buffers.
  constexpr int32_t kWidth = 641, kHeight = 480;
  const std::vector<int> shown = Sequence(40);
  const std::string video = (root / "show.mp4").string();
  WriteSequence(*OpenVideo(video, "mp4", kWidth, kHeight, 25, 2, {}), shown, kWidth, kHeight);
  setenv("PATH", path.c_str(), 1);
  const std::string raw = ReadFileBytes(video).value_or("");
  const size_t rowBytes = size_t(kWidth) * 3, frameBytes = rowBytes * kHeight;
  ASSERT_EQ(raw.size(), frameBytes * shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    const Bitmap frame = Frame(kWidth, kHeight, shown[i]);
    bool same = true;
    for (int32_t y = 0; y < kHeight && same; ++y)
      same = raw.compare(i * frameBytes + size_t(y) * rowBytes, rowBytes,
                         reinterpret_cast<const char*>(frame.Row(y)), rowBytes) == 0;
    EXPECT_TRUE(same) << "frame " << i << " (shows " << shown[i] << ")";
  }
}

TEST_F(FrameSinkTest, AFrameThatCannotBeWrittenIsReported) {
  const fs::path folder = root / "gone";
  std::unique_ptr<FrameSink> sink = OpenPngFolder(folder.string());
  fs::remove_all(folder);
  try {
    for (int k = 0; k < 8; ++k) sink->Write(Frame(16, 16, k));
    sink->Finish();
    FAIL() << "no failure reported";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("cannot create " + (folder / "frame-").string()), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace tarnix

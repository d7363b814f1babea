#include "app/FrameSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

TEST_F(FrameSinkTest, FramesEncodedInParallelAreTheFilesOfTheSerialEncoder) {
  for (int32_t w : {33, 64}) {
    const fs::path folder = root / std::to_string(w);
    std::unique_ptr<FrameSink> sink = OpenPngFolder(folder.string());
    // More frames than the pool holds, so that its bitmaps are reused.
    constexpr int kFrames = 24;
    for (int k = 0; k < kFrames; ++k) sink->Write(Frame(w, 20, k));
    sink->Finish();
    for (int k = 0; k < kFrames; ++k) {
      const std::string serial = (root / "serial.png").string();
      SavePng(Frame(w, 20, k), serial);
      char name[32];
      std::snprintf(name, sizeof name, "frame-%06d.png", k);
      const auto written = ReadFileBytes((folder / name).string());
      ASSERT_TRUE(written) << name;
      EXPECT_TRUE(*written == ReadFileBytes(serial).value()) << w << " " << name;
    }
    EXPECT_FALSE(fs::exists(folder / "frame-000024.png"));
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

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Picture.h"

namespace tarnix {
namespace {
using namespace tarnix::testing;

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fwrite(data, 1, size, f), size);
  std::fclose(f);
}

// A lossy WebP of a busy pattern (blocks and edges for the loop filter), of odd size; with
// `transparent`, alpha runs from clear to opaque across it.
std::string WriteWebp(const std::string& name, int w, int h, bool transparent) {
  std::vector<uint8_t> bgra(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(x * 7 + y * 3);
      p[1] = uint8_t((x / 9 + y / 5) % 2 ? 220 : 40);
      p[2] = uint8_t(x * y);
      p[3] = uint8_t(x * 255 / (w - 1));
    }
  std::vector<uint8_t> bgr;
  for (size_t i = 0; i < bgra.size(); i += 4) bgr.insert(bgr.end(), &bgra[i], &bgra[i] + 3);
  uint8_t* out = nullptr;
  const size_t size = transparent ? WebPEncodeBGRA(bgra.data(), w, h, w * 4, 80, &out)
                                  : WebPEncodeBGR(bgr.data(), w, h, w * 3, 80, &out);
  const std::string path = FixturePath(name);
  WriteBytes(path, out, size);
  WebPFree(out);
  return path;
}

// The loader registry's decode, as the show had it before WebP had a decoder of its own.
void ExpectAsTheRegistry(const std::string& path, PictureSize at, const Picture& ours) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(path.c_str(), at.Width, at.Height, FALSE, nullptr);
  ASSERT_TRUE(pixbuf);
  ASSERT_EQ(ours.Width(), gdk_pixbuf_get_width(pixbuf));
  ASSERT_EQ(ours.Height(), gdk_pixbuf_get_height(pixbuf));
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  ASSERT_EQ(ours.HasAlpha(), channels == 4);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  size_t differing = 0;
  for (int32_t y = 0; y < ours.Height(); ++y)
    for (int32_t x = 0; x < ours.Width(); ++x) {
      const guint8* want = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(channels);
      const uint8_t* got = ours.GetBitmap().Row(y) + x * 3;
      differing += got[0] != want[2] || got[1] != want[1] || got[2] != want[0];
      if (channels == 4) differing += ours.AlphaRow(y)[x] != want[3];
    }
  EXPECT_EQ(differing, 0u) << path << " at " << at.Width << "x" << at.Height;
  g_object_unref(pixbuf);
}

// Every byte as the registry's WebP loader gives it, so that the show's frames stay as they were:
// whole and scaled down, opaque and with transparent parts; the own size is the file's.
TEST(WebpCodec, DecodesEveryByteAsTheLoaderRegistryDid) {
  for (bool transparent : {false, true}) {
    const std::string path = WriteWebp(transparent ? "t.webp" : "o.webp", 301, 203, transparent);
    for (const PictureSize at : {PictureSize{301, 203}, PictureSize{150, 101}, PictureSize{77, 52}}) {
      Picture picture;
      PictureSize own;
      picture.LoadFromFile(path, [&](PictureSize) { return at; }, &own);
      EXPECT_EQ(own.Width, 301);
      EXPECT_EQ(own.Height, 203);
      ExpectAsTheRegistry(path, at, picture);
    }
  }
}

// An animated WebP is the registry's loader's: its first frame is shown.
TEST(WebpCodec, AnAnimatedWebpShowsItsFirstFrame) {
  WebPAnimEncoderOptions options;
  ASSERT_TRUE(WebPAnimEncoderOptionsInit(&options));
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(40, 30, &options);
  ASSERT_TRUE(encoder);
  WebPConfig config;
  ASSERT_TRUE(WebPConfigInit(&config));
  config.lossless = 1;
  int timestamp = 0;
  for (const uint32_t argb : {0xFFFF0000u, 0xFF0000FFu}) {
    WebPPicture frame;
    ASSERT_TRUE(WebPPictureInit(&frame));
    frame.use_argb = 1;
    frame.width = 40;
    frame.height = 30;
    ASSERT_TRUE(WebPPictureAlloc(&frame));
    for (int i = 0; i < 40 * 30; ++i) frame.argb[i] = argb;
    ASSERT_TRUE(WebPAnimEncoderAdd(encoder, &frame, timestamp, &config));
    WebPPictureFree(&frame);
    timestamp += 100;
  }
  ASSERT_TRUE(WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr));
  WebPData data;
  WebPDataInit(&data);
  ASSERT_TRUE(WebPAnimEncoderAssemble(encoder, &data));
  WebPAnimEncoderDelete(encoder);
  const std::string path = FixturePath("a.webp");
  WriteBytes(path, data.bytes, data.size);
  WebPDataClear(&data);

  Picture picture;
  picture.LoadFromFile(path);
  ASSERT_EQ(picture.Width(), 40);
  EXPECT_EQ(picture.GetBitmap().Row(10)[20 * 3 + 2], 255);  // red
  EXPECT_EQ(picture.GetBitmap().Row(10)[20 * 3 + 0], 0);
}

// A file that says it is a WebP and is not whole is refused, saying so.
TEST(WebpCodec, ACutShortWebpIsRefused) {
  const std::string whole = WriteWebp("w.webp", 64, 48, false);
  FILE* f = std::fopen(whole.c_str(), "rb");
  ASSERT_TRUE(f);
  std::vector<uint8_t> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  const std::string cut = FixturePath("cut.webp");
  WriteBytes(cut, bytes.data(), bytes.size() / 2);
  Picture picture;
  try {
    picture.LoadFromFile(cut);
    FAIL() << "a cut-short WebP loaded";
  } catch (const TGraphicError& error) {
    EXPECT_NE(std::string(error.what()).find(cut), std::string::npos) << error.what();
  }
  EXPECT_FALSE(picture.HasGraphic());
}

}  // namespace
}  // namespace tarnix

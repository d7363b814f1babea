#include "toolkit/gfx/Codecs.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/fixtures/PictureFixtures.h"
#include "tests/gfx/PixelAccess.h"
#include "toolkit/gfx/Canvas.h"

namespace tarnix {
namespace {
using namespace tarnix::testing;

// Four flat quadrants, so that lossy codecs keep the colours close.
Bitmap Quadrants(int32_t w, int32_t h) {
  Bitmap b(w, h, RGB(200, 30, 30));
  FillRect(b, {w / 2, 0, w, h / 2}, RGB(30, 200, 30));
  FillRect(b, {0, h / 2, w / 2, h}, RGB(30, 30, 200));
  FillRect(b, {w / 2, h / 2, w, h}, RGB(240, 240, 240));
  return b;
}

void ExpectNear(TColor a, TColor b, int tolerance) {
  EXPECT_LE(std::abs(GetRValue(a) - GetRValue(b)), tolerance) << std::hex << a << " vs " << b;
  EXPECT_LE(std::abs(GetGValue(a) - GetGValue(b)), tolerance) << std::hex << a << " vs " << b;
  EXPECT_LE(std::abs(GetBValue(a) - GetBValue(b)), tolerance) << std::hex << a << " vs " << b;
}

void ExpectQuadrants(const Bitmap& b, int tolerance) {
  const int32_t w = b.Width(), h = b.Height();
  ExpectNear(PixelAt(b, w / 4, h / 4), RGB(200, 30, 30), tolerance);
  ExpectNear(PixelAt(b, 3 * w / 4, h / 4), RGB(30, 200, 30), tolerance);
  ExpectNear(PixelAt(b, w / 4, 3 * h / 4), RGB(30, 30, 200), tolerance);
  ExpectNear(PixelAt(b, 3 * w / 4, 3 * h / 4), RGB(240, 240, 240), tolerance);
}

TEST(Codecs, PngRoundTripIsExact) {
  const std::string path = FixturePath("a.png");
  // One pixel; padded rows; and rows of bytes that change every way from pixel to pixel and row
  // to row, so that the differences wrap around.
  Bitmap noisy(641, 40);
  uint32_t state = 1;
  for (int32_t y = 0; y < noisy.Height(); ++y)
    for (int32_t x = 0; x < 3 * noisy.Width(); ++x) noisy.Row(y)[x] = uint8_t((state = state * 1103515245 + 12345) >> 16);
  for (const Bitmap& b : {Numbered(1, 1), Numbered(7, 5), noisy}) {
    SavePng(b, path);
    Picture p;
    p.LoadFromFile(path);
    ASSERT_EQ(p.Width(), b.Width());
    ASSERT_EQ(p.Height(), b.Height());
    EXPECT_FALSE(p.HasAlpha());
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) ASSERT_EQ(PixelAt(p.GetBitmap(), x, y), PixelAt(b, x, y)) << x << "," << y;
  }
  EXPECT_THROW(SavePng(Numbered(7, 5), "/nonexistent-folder/x.png"), TGraphicError);
}

TEST(Codecs, JpegDecodesBaselineAndProgressive) {
  for (bool progressive : {false, true}) {
    const std::string path = FixturePath(progressive ? "p.jpg" : "b.jpg");
    WriteJpeg(path, Quadrants(64, 48), progressive);
    Bitmap b;
    LoadJpegToBitmap(b, path);
    ASSERT_EQ(b.Width(), 64);
    ASSERT_EQ(b.Height(), 48);
    ExpectQuadrants(b, 8);
  }
}

// The smallest scale from which fitting into the wanted box only shrinks: the result reaches the
// box's width or its height (201 x 150 is met by 200 x 150 through its height, 150 x 300 by
// 200 x 150 through its width, which the fit shrinks to 150 x 112).
TEST(Codecs, JpegDecodesAtTheSmallestScaleThatFitsTheWantedBoxWithoutEnlarging) {
  const std::string path = FixturePath("big.jpg");
  WriteJpeg(path, Quadrants(800, 600));
  const struct {
    int32_t wantW, wantH, w, h;
  } cases[] = {{0, 0, 800, 600},     {100, 75, 100, 75},   {200, 150, 200, 150}, {201, 150, 200, 150},
               {201, 151, 300, 225}, {150, 300, 200, 150}, {1920, 1080, 800, 600}, {1920, 500, 700, 525}};
  for (auto c : cases) {
    Bitmap b;
    LoadJpegToBitmap(b, path, c.wantW, c.wantH);
    EXPECT_EQ(b.Width(), c.w) << c.wantW << "x" << c.wantH;
    EXPECT_EQ(b.Height(), c.h) << c.wantW << "x" << c.wantH;
  }
}

TEST(Codecs, MissingJpegLeavesTheBitmapUnchanged) {
  Bitmap b(3, 2, RGB(1, 2, 3));
  LoadJpegToBitmap(b, FixturePath("missing.jpg"));
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(PixelAt(b, 2, 1), RGB(1, 2, 3));
}

TEST(Codecs, GifFirstFrameKeepsTransparencyAsAlpha) {
  for (bool interlace : {false, true}) {
    GifSpec gif;
    gif.screenW = 6;
    gif.screenH = 10;
    gif.left = 1;
    gif.width = 4;
    gif.height = 9;
    gif.palette = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
    gif.transparent = 2;
    gif.interlace = interlace;
    for (int32_t y = 0; y < gif.height; ++y)
      for (int32_t x = 0; x < gif.width; ++x) gif.indices.push_back(uint8_t(x == 3 ? 2 : (x + y) % 2));
    const std::string path = FixturePath("t.gif");
    WriteGif(path, gif);
    Picture p;
    LoadGifToBitmap(p, path);
    ASSERT_EQ(p.Width(), 6);
    ASSERT_EQ(p.Height(), 10);
    ASSERT_TRUE(p.HasAlpha());
    for (int32_t y = 0; y < gif.height; ++y)
      for (int32_t x = 0; x < 3; ++x) {
        ASSERT_EQ(p.AlphaRow(y)[x + 1], 255);
        ASSERT_EQ(PixelAt(p.GetBitmap(), x + 1, y), (x + y) % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x << "," << y;
      }
    EXPECT_EQ(p.AlphaRow(0)[4], 0);  // the transparent colour
    EXPECT_EQ(p.AlphaRow(0)[0], 0);  // left of the image
    EXPECT_EQ(p.AlphaRow(9)[2], 0);  // below it
  }
  EXPECT_THROW(LoadGifToBitmap(*std::make_unique<Picture>(), FixturePath("missing.gif")), TGraphicError);
}

TEST(Codecs, OpaqueGifHasNoAlphaAndLoadsThroughTheContainer) {
  GifSpec gif{2, 2, 0, 0, 2, 2, {0, 1, 1, 0}, {RGB(1, 2, 3), RGB(4, 5, 6)}, -1, false};
  const std::string path = FixturePath("o.gif");
  WriteGif(path, gif);
  Picture p;
  p.LoadFromFile(path);
  EXPECT_FALSE(p.HasAlpha());
  EXPECT_EQ(PixelAt(p.GetBitmap(), 1, 0), RGB(4, 5, 6));
}

// Every format whose writer is installed loads back through the container.
TEST(Codecs, RegistryFormatsLoad) {
  const Bitmap b = Quadrants(32, 32);
  for (const std::string format : {"png", "bmp", "tiff", "ico", "jpeg", "webp", "avif", "heif"}) {
    const std::string path = FixturePath("f." + format);
    if (!(format == "heif" ? WriteHeif(path, b) : SaveWithRegistry(path, b, format))) {
      std::printf("no writer for %s\n", format.c_str());
      continue;
    }
    Picture p;
    ASSERT_NO_THROW(p.LoadFromFile(path)) << format;
    EXPECT_EQ(p.Width(), 32) << format;
    EXPECT_EQ(p.Height(), 32) << format;
    ExpectQuadrants(p.GetBitmap(), 24);
  }
}

// A WebP shown smaller than its own size is decoded at the size shown, its own size reported
// beside; one shown larger, and formats whose loaders only scale after decoding, load whole.
TEST(Codecs, AWebpShownSmallerIsDecodedAtTheSizeShown) {
  const std::string webp = FixturePath("s.webp"), png = FixturePath("s.png");
  ASSERT_TRUE(SaveWithRegistry(webp, Quadrants(400, 200), "webp"));
  SavePng(Quadrants(400, 200), png);
  const struct {
    const std::string& path;
    PictureSize shown, decoded;
  } cases[] = {
      {webp, {100, 50}, {100, 50}},   {webp, {400, 100}, {400, 100}}, {webp, {800, 400}, {400, 200}},
      {webp, {500, 100}, {400, 200}}, {png, {100, 50}, {400, 200}},
  };
  for (const auto& c : cases) {
    Picture p;
    PictureSize own;
    p.LoadFromFile(c.path, [&](PictureSize size) {
      EXPECT_EQ(size.Width, 400);
      EXPECT_EQ(size.Height, 200);
      return c.shown;
    }, &own);
    EXPECT_EQ(p.Width(), c.decoded.Width) << c.path << " " << c.shown.Width << "x" << c.shown.Height;
    EXPECT_EQ(p.Height(), c.decoded.Height) << c.path << " " << c.shown.Width << "x" << c.shown.Height;
    EXPECT_EQ(own.Width, 400);
    EXPECT_EQ(own.Height, 200);
    ExpectQuadrants(p.GetBitmap(), 24);
  }
}

TEST(Codecs, BadPicturesAreRefusedAndLeaveThePictureUnchanged) {
  Picture p;
  p.Assign(Bitmap(2, 2, RGB(5, 5, 5)));
  int changes = 0;
  p.SetOnChange([&] { ++changes; });
  auto refuse = [&](const std::string& path, const char* what) {
    EXPECT_THROW(p.LoadFromFile(path), TGraphicError) << what;
    EXPECT_EQ(p.Width(), 2) << what;
  };

  const std::string png = FixturePath("t.png"), jpg = FixturePath("t.jpg"), progressive = FixturePath("tp.jpg"),
                    gif = FixturePath("t.gif");
  SavePng(Quadrants(200, 100), png);
  WriteJpeg(jpg, Quadrants(200, 100));
  WriteJpeg(progressive, Quadrants(200, 100), true);
  GifSpec plain{8, 8, 0, 0, 8, 8, std::vector<uint8_t>(64, 1), {RGB(1, 1, 1), RGB(2, 2, 2)}, -1, false};
  WriteGif(gif, plain);
  for (const std::string& path : {png, jpg, progressive, gif}) {
    Truncate(path, 0.5);
    refuse(path, "truncated");
  }
  Bitmap untouched(1, 1, RGB(7, 7, 7));
  EXPECT_THROW(LoadJpegToBitmap(untouched, jpg), TGraphicError);
  EXPECT_EQ(PixelAt(untouched, 0, 0), RGB(7, 7, 7));

  const std::string garbage = FixturePath("garbage.png"), empty = FixturePath("empty.bmp");
  WriteBytes(garbage, std::string(300, 'x'));
  WriteBytes(empty, "");
  refuse(garbage, "no decoder");
  refuse(empty, "empty file");
  refuse(FixturePath("missing.png"), "missing");
  WriteBytes(garbage, std::string("\xFF\xD8\xFF") + std::string(100, '\x01'));
  refuse(garbage, "JPEG signature, no JPEG");
  WriteBytes(garbage, std::string("GIF89a") + std::string(3, '\x01'));
  refuse(garbage, "GIF signature, no GIF");
  EXPECT_EQ(changes, 0);
}

TEST(Codecs, DecompressionBombsAreRefusedBeforeDecoding) {
  const std::string png = FixturePath("bomb.png"), jpg = FixturePath("bomb.jpg"), gif = FixturePath("bomb.gif");
  WritePngStart(png, 100000, 100000);
  WriteJpegStart(jpg, 60000, 60000);
  GifSpec huge{65535, 65535, 0, 0, 1, 1, {0}, {RGB(1, 1, 1)}, -1, false};
  WriteGif(gif, huge);
  for (const std::string& path : {png, jpg, gif}) {
    Picture p;
    try {
      p.LoadFromFile(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const TGraphicError& e) {
      EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
  }
}

// A photograph with an EXIF orientation is shown upright: its size, its reduced-scale decode and
// its corners are those of the upright picture. Corners of Quadrants: red, green / blue, white.
TEST(Codecs, JpegOrientationTurnsThePictureUpright) {
  const TColor R = RGB(200, 30, 30), G = RGB(30, 200, 30), B = RGB(30, 30, 200), W = RGB(240, 240, 240);
  const struct {
    int orientation;
    TColor topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {{0, R, G, B, W}, {1, R, G, B, W}, {2, G, R, W, B}, {3, W, B, G, R}, {4, B, W, R, G},
               {5, R, B, G, W}, {6, B, R, W, G}, {7, W, G, B, R}, {8, G, W, R, B}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string path = FixturePath("turned.jpg");
    WriteJpeg(path, Quadrants(64, 32), c.orientation == 3, c.orientation);
    Picture p;
    p.LoadFromFile(path);
    const bool swapped = c.orientation >= 5;
    ASSERT_EQ(p.Width(), swapped ? 32 : 64);
    ASSERT_EQ(p.Height(), swapped ? 64 : 32);
    const Bitmap& b = p.GetBitmap();
    ExpectNear(PixelAt(b, 2, 2), c.topLeft, 24);
    ExpectNear(PixelAt(b, b.Width() - 3, 2), c.topRight, 24);
    ExpectNear(PixelAt(b, 2, b.Height() - 3), c.bottomLeft, 24);
    ExpectNear(PixelAt(b, b.Width() - 3, b.Height() - 3), c.bottomRight, 24);
  }
  // Turned a quarter: a wanted upright size of 100 x 200 is met by the quarter-scale decode.
  const std::string path = FixturePath("portrait.jpg");
  WriteJpeg(path, Quadrants(800, 400), false, 6);
  Bitmap b;
  PictureSize full;
  LoadJpegToBitmap(b, path, 100, 200, &full);
  EXPECT_EQ(b.Width(), 100);
  EXPECT_EQ(b.Height(), 200);
  EXPECT_EQ(full.Width, 400);
  EXPECT_EQ(full.Height, 800);
  ExpectNear(PixelAt(b, 2, 2), RGB(30, 30, 200), 24);
}

// A 2 x 1 uncompressed RGB TIFF, red then green, carrying an orientation tag.
std::string TiffWithOrientation(int orientation) {
  std::string t("II*\0\x08\0\0\0", 8);
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) t += char(value >> (8 * i) & 0xFF);
  };
  const uint32_t entries[][4] = {{256, 3, 1, 2},   {257, 3, 1, 1}, {258, 3, 3, 134}, {259, 3, 1, 1},
                                 {262, 3, 1, 2},   {273, 4, 1, 140}, {274, 3, 1, uint32_t(orientation)},
                                 {277, 3, 1, 3},   {278, 3, 1, 1}, {279, 4, 1, 6}};
  put(10, 2);
  for (const auto& e : entries) {
    put(e[0], 2), put(e[1], 2), put(e[2], 4);
    put(e[3], 4);  // a SHORT value sits in the first two bytes, little-endian
  }
  put(0, 4);
  put(8, 2), put(8, 2), put(8, 2);  // bits per sample, at 134
  t += std::string("\xFF\0\0\0\xFF\0", 6);  // the pixels, at 140
  return t;
}

// Formats of the loader registry are turned upright too.
TEST(Codecs, RegistryPicturesAreTurnedUpright) {
  const struct {
    int orientation;
    int32_t w, h;
    TColor first, last;  // top-left and bottom-right pixels
  } cases[] = {{1, 2, 1, RGB(255, 0, 0), RGB(0, 255, 0)},
               {3, 2, 1, RGB(0, 255, 0), RGB(255, 0, 0)},
               {6, 1, 2, RGB(255, 0, 0), RGB(0, 255, 0)},
               {8, 1, 2, RGB(0, 255, 0), RGB(255, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string path = FixturePath("turned.tiff");
    WriteBytes(path, TiffWithOrientation(c.orientation));
    Picture p;
    p.LoadFromFile(path);
    ASSERT_EQ(p.Width(), c.w);
    ASSERT_EQ(p.Height(), c.h);
    EXPECT_EQ(PixelAt(p.GetBitmap(), 0, 0), c.first);
    EXPECT_EQ(PixelAt(p.GetBitmap(), c.w - 1, c.h - 1), c.last);
  }
}

// Files of a few kilobytes at most that declare pictures of hundreds of megapixels (below the size
// ceiling) are refused before their memory is reserved: the GIF canvas only once an image has
// arrived, and never far beyond what the file can hold; JPEG and pixbuf formats by their size.
TEST(Codecs, TinyFilesDeclaringHugePicturesReserveNothing) {
  std::vector<std::string> paths;
  for (const TinyHugePicture& t : TinyHugePictures()) {
    paths.push_back(FixturePath(t.name));
    t.write(paths.back());
    EXPECT_LT(ReadBytes(paths.back()).size(), 10000u) << t.name;
  }
  // In a child whose address space is capped 64 MiB above what it holds, a reservation fails.
  // The sanitizers reserve their own shadow memory, so the cap only means something without them.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const pid_t child = ::fork();
  if (child == 0) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) ::_exit(2);
    const rlimit cap{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(2);
    int failures = 0;
    for (const std::string& path : paths) {
      try {
        Picture p;
        p.LoadFromFile(path);
        ++failures;
      } catch (const TGraphicError&) {
      } catch (...) {
        ++failures;  // out of memory: the picture was reserved
      }
    }
    try {
      Bitmap b;
      LoadJpegToBitmap(b, paths.back(), 1920, 1080);
      ++failures;
    } catch (const TGraphicError&) {
    } catch (...) {
      ++failures;
    }
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
  for (size_t i = 1; i < paths.size(); ++i) {  // the first holds no image at all: refused for that
    Picture p;
    try {
      p.LoadFromFile(paths[i]);
      ADD_FAILURE() << paths[i] << " loaded";
    } catch (const TGraphicError& e) {
      EXPECT_NE(std::string(e.what()).find("too large for its file"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tarnix

/*
 * Builds picture files on disk for tests: whole ones, ones with a chosen encoding, and ones that
 * stop early so that a decoder runs out of data. A test gets a path from FixturePath, hands it to
 * a writer and then loads the result; ReadBytes and Truncate work on a file that already exists.
 * Bitmaps store blue, green, red, so a writer that takes one must either name that order to its
 * library or swap the bytes. The paths handed out collect in one static list, which an exit
 * handler walks to delete the files.
 */
#include "tests/gfx/PictureFixtures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <jpeglib.h>

namespace tarnix::testing {

std::string FixturePath(const std::string& name) {
  // The files are removed when the test program ends.
  static std::vector<std::string> made;
  static const bool cleanup = [] {
    // The list is constructed before this handler is registered, so at exit the handler runs first
    // and the list is still alive. Sitting in a static's initialiser, the registration happens
    // once however many paths are requested.
    std::atexit([] {
      if (!std::getenv("TARNIX_KEEP_FIXTURES"))
        for (const std::string& path : made) std::remove(path.c_str());
    });
    return true;
  }();
  (void)cleanup;
  // GoogleTest returns null here outside a running test, so paths can only be requested from
  // within one.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test programs running side by side apart. Asking for the same name twice
  // in one test gives the same path, so the second write replaces the first.
  made.push_back(::testing::TempDir() + "tarnix-gfx-" + std::to_string(getpid()) + "-" + info->name() + "-" + name);
  return made.back();
}

namespace {
FILE* Create(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + path);
  return f;
}
}  // namespace

void WriteJpeg(const std::string& path, const Bitmap& bitmap, bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The standard handler ends the process on a fatal libjpeg error, so no error return is checked
  // below.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  FILE* f = Create(path);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(bitmap.Width());
  c.image_height = JDIMENSION(bitmap.Height());
  c.input_components = 3;
  // A libjpeg-turbo extension that reads blue, green, red directly, so the bitmap's rows need no
  // conversion. It must be set before jpeg_set_defaults, which derives the file's colour space
  // from it.
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(bitmap.Row(int32_t(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void WriteJpegStart(const std::string& path, int32_t width, int32_t height) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  FILE* f = Create(path);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3, 128);
  // With the default 2x2 chroma subsampling a block row is 16 lines high, so 16 lines complete
  // exactly one. The height passed in should be larger for the file to count as cut short.
  for (int i = 0; i < 16; ++i) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  // Flush what was written and stop without the end marker.
  c.dest->empty_output_buffer(&c);
  // Finishing would insist on all the declared rows; aborting drops the rest.
  jpeg_abort_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void WriteGif(const std::string& path, const GifSpec& spec) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) throw std::runtime_error("cannot create " + path);
  // A GIF colour table holds a power of two entries, at least 2, and GifMakeMapObject refuses
  // other sizes. Five colours give a table of 8, the last three black.
  int size = 2;
  while (size < int(spec.palette.size())) size *= 2;
  std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < spec.palette.size(); ++i)
    colours[i] = {GetRValue(spec.palette[i]), GetGValue(spec.palette[i]), GetBValue(spec.palette[i])};
  ColorMapObject* map = GifMakeMapObject(size, colours.data());
  // Transparency needs the GIF89a header, and the version must be chosen before the screen
  // descriptor writes it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, spec.screenW, spec.screenH, 8, 0, map);
  // The extension applies to the image that follows, so it has to precede the image descriptor. A
  // negative index writes none.
  if (spec.transparent >= 0) {
    GraphicsControlBlock gcb{0, false, 0, spec.transparent};
    GifByteType block[4];
    EGifGCBToExtension(&gcb, block);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
  }
  EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlace, nullptr);
  std::vector<GifPixelType> line(size_t(spec.width));
  // Copies the row because EGifPutLine takes a writable buffer.
  auto putRow = [&](int row) {
    for (int x = 0; x < spec.width; ++x) line[size_t(x)] = spec.indices[size_t(row * spec.width + x)];
    EGifPutLine(gif, line.data(), spec.width);
  };
  if (spec.interlace) {
    // The library does not reorder rows, so they are sent in GIF's four passes. For height 10
    // these are 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int row = start[p]; row < spec.height; row += step[p]) putRow(row);
  } else {
    for (int row = 0; row < spec.height; ++row) putRow(row);
  }
  EGifCloseFile(gif, &error);
  // The library keeps its own copy of the map, so this one is still ours to free.
  GifFreeMapObject(map);
}

bool SaveWithRegistry(const std::string& path, const Bitmap& bitmap, const std::string& format) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, bitmap.Width(), bitmap.Height());
  guint8* pixels = gdk_pixbuf_get_pixels(p);
  const int stride = gdk_pixbuf_get_rowstride(p);
  for (int32_t y = 0; y < bitmap.Height(); ++y)
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // Rows are reached through each side's own row start because both may be padded; red and
      // blue swap places on the way.
      const uint8_t* s = bitmap.Row(y) + x * 3;
      guint8* d = pixels + y * stride + x * 3;
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  GError* error = nullptr;
  // Any failure to save gives false, not just a missing writer; the error's text is dropped.
  const bool ok = gdk_pixbuf_save(p, path.c_str(), format.c_str(), &error, nullptr);
  if (error) g_error_free(error);
  g_object_unref(p);
  return ok;
}

void WritePngStart(const std::string& path, uint32_t width, uint32_t height) {
  FILE* f = Create(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_compression_buffer_size(png, 64);  // so the first row's data leaves in a chunk
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(width) * 3, 0);
  png_write_row(png, row.data());
  png_write_flush(png);
  // Destroying the writer without png_write_end leaves the file with no end chunk and the
  // remaining rows absent.
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Truncate(const std::string& path, double keep) {
  // The new length is rounded down: half of 101 bytes is 50. A missing file throws.
  std::filesystem::resize_file(path, uintmax_t(double(std::filesystem::file_size(path)) * keep));
}

}  // namespace tarnix::testing

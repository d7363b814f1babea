#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/gfx/Bitmap.h"

namespace tarnix::testing {

// A path for a fixture file in the test's temporary folder.
std::string FixturePath(const std::string& name);

void WriteJpeg(const std::string& path, const Bitmap& bitmap, bool progressive = false);
// A JPEG that declares width x height but holds only its first rows.
void WriteJpegStart(const std::string& path, int32_t width, int32_t height);

struct GifSpec {
  int32_t screenW = 0, screenH = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indices;       // width * height
  std::vector<uint32_t> palette;      // TColor values; padded to a power of two
  int transparent = -1;
  bool interlace = false;
};
void WriteGif(const std::string& path, const GifSpec& spec);

// Saves through the picture loader registry's writers ("png", "bmp", "tiff", "ico", "webp" ...);
// false when no writer for the format is installed.
bool SaveWithRegistry(const std::string& path, const Bitmap& bitmap, const std::string& format);

// A PNG declaring width x height that holds only its first row.
void WritePngStart(const std::string& path, uint32_t width, uint32_t height);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Cuts the file to the given fraction of its length.
void Truncate(const std::string& path, double keep);

}  // namespace tarnix::testing

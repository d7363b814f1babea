#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/base/FileBytes.h"
#include "toolkit/gfx/Codecs.h"

namespace tarnix {

namespace {
struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void PutBigEndian(std::string& out, uint32_t v) {
  const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(bytes, 4);
}

// A chunk: its length, type and data, and the checksum of type and data.
void PutChunk(std::string& out, const char type[4], const uint8_t* data, size_t size) {
  PutBigEndian(out, uint32_t(size));
  const size_t typeAt = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), size);
  PutBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// Each row as its difference from the row above (the filter "Up", which suits rendered frames and
// photographs alike), red first, behind its filter byte.
void FilterRows(const Bitmap& bitmap, std::vector<uint8_t>& rows) {
  const size_t width = size_t(bitmap.Width()), rowBytes = 1 + 3 * width;
  rows.resize(rowBytes * size_t(bitmap.Height()));
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint8_t* out = rows.data() + size_t(y) * rowBytes;
    const uint8_t* in = bitmap.Row(y);
    out[0] = 2;
    ++out;
    if (y == 0) {
      for (size_t x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
      continue;
    }
    const uint8_t* above = bitmap.Row(y - 1);
    for (size_t x = 0; x < width; ++x, in += 3, above += 3, out += 3) {
      out[0] = uint8_t(in[2] - above[2]);
      out[1] = uint8_t(in[1] - above[1]);
      out[2] = uint8_t(in[0] - above[0]);
    }
  }
}
}  // namespace

std::string EncodePng(const Bitmap& bitmap, std::vector<uint8_t>& rows) {
  if (bitmap.Empty()) throw TGraphicError("cannot encode an empty picture");
  // Each thread keeps its compressor; the compressed bytes only touch the pages they fill.
  thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor;
  // The fastest level: on rendered frames about as small as the slower ones of other encoders,
  // at a fraction of their time.
  if (!compressor) compressor.reset(libdeflate_alloc_compressor(1));
  if (!compressor) throw TGraphicError("cannot encode a picture as PNG: out of memory");
  FilterRows(bitmap, rows);
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size());
  const auto packed = std::make_unique_for_overwrite<uint8_t[]>(bound);
  const size_t packedBytes = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), packed.get(), bound);
  if (packedBytes == 0) throw TGraphicError("cannot encode a picture as PNG");

  std::string out = "\x89PNG\r\n\x1a\n";
  out.reserve(out.size() + packedBytes + 64);
  std::string header;
  PutBigEndian(header, uint32_t(bitmap.Width()));
  PutBigEndian(header, uint32_t(bitmap.Height()));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a sample, RGB, deflate, filters per row, no interlace
  PutChunk(out, "IHDR", reinterpret_cast<const uint8_t*>(header.data()), header.size());
  // A chunk holds less than 2 GiB.
  constexpr size_t kChunk = size_t(1) << 30;
  for (size_t at = 0; at < packedBytes; at += kChunk)
    PutChunk(out, "IDAT", packed.get() + at, std::min(kChunk, packedBytes - at));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

void SavePngBytes(std::string_view png, const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw TGraphicError("cannot create " + path);
  const bool written = WriteAll(fd, png);
  if (close(fd) != 0 || !written) throw TGraphicError("cannot write " + path);
}

void SavePng(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) throw TGraphicError("cannot write an empty picture: " + path);
  std::vector<uint8_t> rows;
  SavePngBytes(EncodePng(bitmap, rows), path);
}

}  // namespace tarnix

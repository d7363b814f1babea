#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Picture.h"

namespace tarnix {

// Decoding refuses pictures whose decoded size would pass this ceiling (a decompression bomb).
constexpr uint64_t kMaxDecodedBytes = uint64_t(1) << 30;

// A small file that declares a huge picture is refused before the picture's memory is reserved:
// beyond a first megapixel, a picture may have at most `pixelsPerByte` pixels per byte of its
// file, a rate no complete file of its format comes near (the formats' best compression of a
// plain picture stays well below it). A truncated large file still decodes as far as it goes.
constexpr uint64_t kFreePixels = uint64_t(1) << 20;
constexpr uint64_t kJpegPixelsPerByte = 1024;   // Huffman coding needs at least a bit per 8x8 block
constexpr uint64_t kGifPixelsPerByte = 4096;    // a 12-bit code stands for at most 4096 pixels
constexpr uint64_t kOtherPixelsPerByte = 16384; // deflate-style coding of 1-bit pixels
bool PlausibleForFile(uint64_t pixels, uint64_t fileBytes, uint64_t pixelsPerByte);

// Whether a picture of this size would pass kMaxDecodedBytes once decoded (4 bytes a pixel).
bool TooLargeToDecode(int64_t width, int64_t height);

// Raises TGraphicError for a declared size (read from the file's header alone, before the
// picture's memory is reserved) past kMaxDecodedBytes or not plausible for the file's size.
void RefuseImplausibleSize(const std::string& path, int64_t width, int64_t height, uint64_t pixelsPerByte);

// The size a decoder that scales while it decodes is asked for: the one `shown` gives when it is
// smaller and within the picture's own size, else the own size (a picture is never decoded larger).
PictureSize ScaledDecodeSize(const ShownSize& shown, PictureSize own);

// When the file exists, decodes it as JPEG into bitmap; a missing file leaves bitmap unchanged.
// With a wanted size (a box the picture will be fitted into keeping its proportions), decodes at
// the smallest DCT scale whose result still reaches the box's width or its height, so that the
// fit never enlarges it; fullSize, when given, receives the picture's own size (a reduced decode
// rounds its size up, so proportions are best taken from the full size). A picture with an EXIF
// orientation is turned upright: the bitmap, the wanted size and fullSize are all of the upright
// picture. With `cover`, the box is one the picture will cover keeping its proportions, and the
// result reaches both its width and its height. Raises TGraphicError.
void LoadJpegToBitmap(Bitmap& bitmap, const std::string& path, int32_t wantWidth = 0, int32_t wantHeight = 0,
                      PictureSize* fullSize = nullptr, bool cover = false);

// Decodes the whole JPEG stream at its smallest DCT scale, which reads every byte of it quickly,
// and raises TGraphicError for a file the show could not show whole: not a JPEG, cut short, or
// with data that does not decode (damaged bytes).
void CheckJpegFile(const std::string& path);

// What the headers of a JPEG file say, read without decoding the picture: its size as stored,
// its EXIF orientation (1 without one) and its EXIF block (the body of its first APP1 marker that
// holds one; empty when it carries none). Nothing for a file that is not a JPEG or cannot be read.
struct JpegHeader {
  PictureSize Stored;
  int32_t Orientation = 1;
  std::string Exif;
};
std::optional<JpegHeader> ReadJpegHeader(const std::string& path);

// Decodes a JPEG stream held in memory strictly (see CheckJpegFile), as stored: an EXIF
// orientation it carries is not applied. Raises TGraphicError, its message beginning with `name`.
Bitmap DecodeStoredJpeg(std::string_view bytes, const std::string& name);

// Decodes a still WebP with libwebp: whole, or, at the size ScaledDecodeSize gives, scaled down by
// the decoder itself; on a second thread of its own where one can be started. A picture with
// transparent parts gets its alpha plane. False, decoding nothing, for an animated WebP, which is
// left to the loader registry. Raises TGraphicError.
bool LoadStillWebp(const std::string& path, const ShownSize& shown, Bitmap& bitmap, std::vector<uint8_t>& alpha,
                   PictureSize& own);

// Decodes the first frame of a GIF, keeping its transparency as the alpha plane.
// Raises TGraphicError, a missing file included.
void LoadGifToBitmap(Picture& picture, const std::string& path);

// Draws a scalable picture (SVG) at the size it is shown: fitted into boxWidth x boxHeight keeping
// its proportions, but never beyond its own size unless `enlarge`; at its own size without a box.
// False, loading nothing, for a file that is not a scalable format. Raises TGraphicError.
bool LoadScalablePicture(Picture& picture, const std::string& path, int32_t boxWidth, int32_t boxHeight, bool enlarge);

// Decodes the file with the decoders the show uses, strictly (see CheckJpegFile), and raises
// TGraphicError saying why a file cannot be shown: not a picture, a format without a loader,
// cut short or damaged.
void CheckPictureFile(const std::string& path);

// The bytes of a PNG file of the picture; raises TGraphicError for an empty one. `rows` is work
// memory that a caller encoding frame after frame keeps, so that each frame does not take (and
// clear) fresh pages.
std::string EncodePng(const Bitmap& bitmap, std::vector<uint8_t>& rows);
// Writes a PNG file; raises TGraphicError when it cannot.
void SavePng(const Bitmap& bitmap, const std::string& path);
// Writes bytes that EncodePng made as a file; raises TGraphicError when it cannot.
void SavePngBytes(std::string_view png, const std::string& path);

}  // namespace tarnix

#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// libjpeg's headers need FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/Orientation.h"

namespace tarnix {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// libjpeg's default error handler ends the process; ours jumps back to the decoding step, which
// turns the failure into TGraphicError. A premature end of the file is only a warning to libjpeg
// (it pads the picture with grey); here it fails the decode, so a truncated file is refused.
struct JpegErrors {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool strict;  // damaged entropy-coded data fails too
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  cinfo->err->format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// The warnings of data that does not decode as it was written: the picture shows grey or
// garbled blocks where they arise. Damaged coded data also leaves the decoder out of step, so that
// it ends a segment early and finds many bytes it did not use; a few stray bytes before a marker
// are a harmless slip of some cameras.
bool DamagedData(const jpeg_error_mgr& err) {
  switch (err.msg_code) {
    case JWRN_EXTRANEOUS_DATA: return err.msg_parm.i[0] > 8;
    case JWRN_HUFF_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION: return true;
    default: return false;
  }
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF || (reinterpret_cast<JpegErrors*>(cinfo->err)->strict && DamagedData(*cinfo->err)))
    ErrorExit(cinfo);
}

struct JpegDecoder {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  bool created = false;
  int32_t orientation = 1;
  ~JpegDecoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// The body of the first APP1 marker that holds an EXIF block; null when there is none.
jpeg_saved_marker_ptr ExifMarker(const jpeg_decompress_struct& cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 &&
        std::string_view(reinterpret_cast<const char*>(m->data), m->data_length).starts_with(std::string_view("Exif\0", 5)))
      return m;
  return nullptr;
}

// The EXIF orientation of the picture; libexif never jumps, so this may hold objects.
int32_t Orientation(const jpeg_decompress_struct& cinfo) {
  jpeg_saved_marker_ptr exif = ExifMarker(cinfo);
  return exif ? ExifOrientation(exif->data, exif->data_length) : 1;
}

// The smallest DCT scale at which the picture still reaches the box along one axis (both axes when
// it is to cover the box): fitted into the box, or made to cover it, keeping its proportions, it
// is then shrunk or kept, never enlarged. (A function of its own: values changed after a jump
// target was set may be lost by the jump.)
void ChooseScale(jpeg_decompress_struct& cinfo, int32_t boxWidth, int32_t boxHeight, bool cover) {
  cinfo.scale_denom = 8;
  for (unsigned num = 1; num <= 8; ++num) {
    cinfo.scale_num = num;
    jpeg_calc_output_dimensions(&cinfo);
    if (boxWidth <= 0 && boxHeight <= 0) continue;
    const bool wide = int64_t(cinfo.output_width) >= boxWidth, high = int64_t(cinfo.output_height) >= boxHeight;
    if (cover ? wide && high : wide || high) break;
  }
}

// A JPEG stream read from a file or from memory.
struct JpegSource {
  FILE* file = nullptr;
  std::string_view bytes;
};

// Each step below runs libjpeg under one jump target and creates no object with a destructor
// after it, so a jump skips nothing that needs cleaning up.
bool ReadHeader(JpegDecoder& d, const JpegSource& source, int32_t wantWidth, int32_t wantHeight, bool cover) {
  d.cinfo.err = jpeg_std_error(&d.errors.mgr);
  d.errors.mgr.error_exit = ErrorExit;
  d.errors.mgr.emit_message = EmitMessage;
  if (setjmp(d.errors.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  // Without a backing store, libjpeg fails instead of passing this (progressive pictures keep
  // their whole coefficient buffer in memory).
  d.cinfo.mem->max_memory_to_use = long(kMaxDecodedBytes);
  if (source.file)
    jpeg_stdio_src(&d.cinfo, source.file);
  else
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(source.bytes.data()), source.bytes.size());
  jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);  // the EXIF block
  jpeg_read_header(&d.cinfo, TRUE);
  d.orientation = Orientation(d.cinfo);
  const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  // The box is of the upright picture.
  if (SwapsAxes(d.orientation))
    ChooseScale(d.cinfo, wantHeight, wantWidth, cover);
  else
    ChooseScale(d.cinfo, wantWidth, wantHeight, cover);
  return true;
}

bool ReadPixels(JpegDecoder& d, Bitmap& bitmap, uint8_t* cmykRow) {
  if (setjmp(d.errors.jump)) return false;
  jpeg_start_decompress(&d.cinfo);
  const bool inverted = d.cinfo.saw_Adobe_marker;  // Adobe writes CMYK inverted
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const int32_t y = int32_t(d.cinfo.output_scanline);
    JSAMPROW row = cmykRow ? cmykRow : bitmap.Row(y);
    jpeg_read_scanlines(&d.cinfo, &row, 1);
    if (!cmykRow) continue;
    uint8_t* out = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x, out += 3) {
      const uint8_t* p = cmykRow + size_t(x) * 4;
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) {
        const unsigned ink = inverted ? p[2 - c] : 255u - p[2 - c];  // Y, M, C make B, G, R
        out[c] = uint8_t(ink * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

// The picture as stored (before its EXIF orientation is applied), decoded for a box as
// LoadJpegToBitmap says; `name` begins the messages, `sourceBytes` is the length of the stream.
Bitmap DecodeStored(JpegDecoder& d, const JpegSource& source, uint64_t sourceBytes, const std::string& name,
                    int32_t wantWidth, int32_t wantHeight, bool cover) {
  if (!ReadHeader(d, source, wantWidth, wantHeight, cover)) throw TGraphicError(name + ": " + d.errors.message);
  // Decoding reserves memory for the whole declared picture (a progressive one at full size, for
  // its coefficients), so a stream too small to hold such a picture is refused first.
  const uint64_t declared = uint64_t(d.cinfo.image_width) * d.cinfo.image_height;
  if (!PlausibleForFile(declared, sourceBytes, kJpegPixelsPerByte)) throw TGraphicError(name + ": picture too large for its file");
  const uint64_t width = d.cinfo.output_width, height = d.cinfo.output_height;
  if (width == 0 || height == 0 || width * height * 3 > kMaxDecodedBytes)
    throw TGraphicError(name + ": picture too large to decode");
  Bitmap decoded{int32_t(width), int32_t(height)};
  std::vector<uint8_t> cmykRow(d.cinfo.out_color_space == JCS_CMYK ? width * 4 : 0);
  if (!ReadPixels(d, decoded, cmykRow.empty() ? nullptr : cmykRow.data()))
    throw TGraphicError(name + ": " + d.errors.message);
  return decoded;
}

void DecodeJpeg(Bitmap& bitmap, const std::string& path, int32_t wantWidth, int32_t wantHeight, PictureSize* fullSize,
                bool cover, bool strict) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    if (errno == ENOENT && !strict) return;  // a missing file loads nothing
    throw TGraphicError("cannot open " + path);
  }
  struct stat st{};
  if (::fstat(::fileno(file.get()), &st) != 0) throw TGraphicError("cannot read " + path);
  JpegDecoder d;
  d.errors.strict = strict;
  Bitmap decoded = DecodeStored(d, {file.get(), {}}, uint64_t(st.st_size), path, wantWidth, wantHeight, cover);
  // Sizes, fitting and captions all see the picture upright.
  bitmap = d.orientation == 1 ? std::move(decoded) : Upright(decoded, d.orientation);
  const int32_t ownW = int32_t(d.cinfo.image_width), ownH = int32_t(d.cinfo.image_height);
  if (fullSize) *fullSize = SwapsAxes(d.orientation) ? PictureSize{ownH, ownW} : PictureSize{ownW, ownH};
}

}  // namespace

void LoadJpegToBitmap(Bitmap& bitmap, const std::string& path, int32_t wantWidth, int32_t wantHeight,
                      PictureSize* fullSize, bool cover) {
  DecodeJpeg(bitmap, path, wantWidth, wantHeight, fullSize, cover, false);
}

std::optional<JpegHeader> ReadJpegHeader(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  JpegDecoder d;
  if (!ReadHeader(d, {file.get(), {}}, 0, 0, false)) return std::nullopt;
  JpegHeader header{{int32_t(d.cinfo.image_width), int32_t(d.cinfo.image_height)}, d.orientation, {}};
  if (jpeg_saved_marker_ptr exif = ExifMarker(d.cinfo))
    header.Exif.assign(reinterpret_cast<const char*>(exif->data), exif->data_length);
  return header;
}

Bitmap DecodeStoredJpeg(std::string_view bytes, const std::string& name) {
  JpegDecoder d;
  d.errors.strict = true;
  return DecodeStored(d, {nullptr, bytes}, bytes.size(), name, 0, 0, false);
}

void CheckJpegFile(const std::string& path) {
  Bitmap smallest;
  DecodeJpeg(smallest, path, 1, 1, nullptr, false, true);
}

}  // namespace tarnix

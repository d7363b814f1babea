/*
 * Loads a still WebP picture from disk as BGR rows plus a separate alpha plane, at a size worked
 * out from the one it will be shown at. The header is read first: it turns animations away with
 * false and settles scaling and pixel layout before any pixel is decoded. Failures raise
 * TGraphicError. Pixels are built aside, so bitmap and alpha change only once the decode has
 * succeeded, while own is set as soon as the size check passes.
 */
#include <webp/decode.h>

#include <cstring>
#include <optional>
#include <string>

#include "toolkit/base/FileBytes.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/LoaderLock.h"

namespace tarnix {

namespace {

// Frees what libwebp allocated for an output it was not given memory for.
struct OutputRelease {
  WebPDecBuffer* buffer;
  ~OutputRelease() { WebPFreeDecBuffer(buffer); }
};

std::string StatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "a WebP feature this decoder does not have";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "cut short";
    default: return "damaged";
  }
}

}  // namespace

bool LoadStillWebp(const std::string& path, const ShownSize& shown, Bitmap& bitmap, std::vector<uint8_t>& alpha,
                   PictureSize& own) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) throw TGraphicError("cannot read " + path);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) throw TGraphicError(path + ": the WebP decoder does not match its header");
  const VP8StatusCode header = WebPGetFeatures(data, bytes->size(), &config.input);
  if (header != VP8_STATUS_OK) throw TGraphicError(path + ": not a WebP picture, or " + StatusText(header));
  if (config.input.has_animation) return false;
  const int32_t width = config.input.width, height = config.input.height;
  RefuseImplausibleSize(path, width, height, kOtherPixelsPerByte);
  own = {width, height};
  const PictureSize at = ScaledDecodeSize(shown, own);
  // From here on sizes count in at, not in the file's own: a 4000 x 3000 picture with at 1000 x
  // 750 is scaled inside the decoder, and no full-size bitmap is made.
  if (at.Width != width || at.Height != height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = at.Width;
    config.options.scaled_height = at.Height;
  }
  // A second thread filters rows while the first decodes the next ones: the same pixels, sooner.
  config.options.use_threads = 1;
  // An opaque picture is decoded straight into the bitmap's rows; one with transparent parts
  // into libwebp's own memory first, to be split into colour and alpha.
  const bool transparent = config.input.has_alpha;
  config.output.colorspace = transparent ? MODE_BGRA : MODE_BGR;
  Bitmap decoded;
  decoded.SetSizeForOverwrite(at.Width, at.Height);
  if (!transparent) {
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = decoded.Row(0);
    config.output.u.RGBA.stride = int(decoded.Stride());
    config.output.u.RGBA.size = decoded.Stride() * size_t(at.Height);
  }
  // Declared before the decode so that the throw on a bad status frees the output too. External
  // memory is left alone, so decoded keeps its rows.
  OutputRelease release{&config.output};
  VP8StatusCode status;
  {
    const std::lock_guard lock(LoaderLock());
    status = WebPDecode(data, bytes->size(), &config);
  }
  if (status != VP8_STATUS_OK) throw TGraphicError(path + ": cannot decode the WebP picture: " + StatusText(status));
  // An opaque picture leaves alpha empty rather than filled with 255.
  alpha.clear();
  if (transparent) {
    alpha.resize(size_t(at.Width) * size_t(at.Height));
    const WebPRGBABuffer& out = config.output.u.RGBA;
    for (int32_t y = 0; y < at.Height; ++y) {
      const uint8_t* in = out.rgba + size_t(y) * size_t(out.stride);
      uint8_t* row = decoded.Row(y);
      uint8_t* a = alpha.data() + size_t(y) * size_t(at.Width);
      for (int32_t x = 0; x < at.Width; ++x, in += 4, row += 3) {
        // The bytes 10, 20, 30, 128 become the BGR pixel 10, 20, 30 and the alpha value 128.
        std::memcpy(row, in, 3);
        a[x] = in[3];
      }
    }
  }
  bitmap = std::move(decoded);
  return true;
}

}  // namespace tarnix

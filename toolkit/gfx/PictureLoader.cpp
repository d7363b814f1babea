#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "toolkit/gfx/Codecs.h"
#include "toolkit/gfx/LoaderLock.h"
#include "toolkit/gfx/Picture.h"
#include "toolkit/gfx/PictureKind.h"

namespace tarnix {

namespace {

// The pixels of a decoded pixbuf (which this takes over) as 24-bit rows and an alpha plane.
void FromPixbuf(GdkPixbuf* pixbuf, const std::string& path, Bitmap& bitmap, std::vector<uint8_t>& alpha) {
  struct Unref {
    GdkPixbuf* p;
    ~Unref() { g_object_unref(p); }
  } unref{pixbuf};
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (w <= 0 || h <= 0 || TooLargeToDecode(w, h)) throw TGraphicError(path + ": picture too large to decode");
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < (hasAlpha ? 4 : 3))
    throw TGraphicError(path + ": unsupported pixel layout");
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  bitmap.SetSizeForOverwrite(w, h);
  alpha.assign(hasAlpha ? size_t(w) * size_t(h) : 0, 255);
  for (int y = 0; y < h; ++y) {
    const guint8* in = pixels + size_t(y) * size_t(stride);
    uint8_t* out = bitmap.Row(y);
    for (int x = 0; x < w; ++x, in += channels, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      if (hasAlpha) alpha[size_t(y) * size_t(w) + size_t(x)] = in[3];
    }
  }
}

GdkPixbufFormat* FileInfo(const std::string& path, int& width, int& height) {
  const std::lock_guard lock(LoaderLock());
  return gdk_pixbuf_get_file_info(path.c_str(), &width, &height);
}

// The whole picture, or (`scaled`) one decoded at exactly `width` x `height`.
GdkPixbuf* DecodeFile(const std::string& path, int width, int height, bool scaled, GError** error) {
  const std::lock_guard lock(LoaderLock());
  return scaled ? gdk_pixbuf_new_from_file_at_scale(path.c_str(), width, height, FALSE, error)
                : gdk_pixbuf_new_from_file(path.c_str(), error);
}

GdkPixbuf* Decoded(GdkPixbuf* pixbuf, GError* error, const std::string& path) {
  if (!pixbuf) {
    const std::string message = error ? error->message : "cannot decode";
    if (error) g_error_free(error);
    throw TGraphicError(path + ": " + message);
  }
  return pixbuf;
}

// The format of a file the loader registry can read, with its declared size; raises otherwise.
GdkPixbufFormat* RegistryFormat(const std::string& path, int& width, int& height) {
  GdkPixbufFormat* format = FileInfo(path, width, height);
  if (!format) throw TGraphicError(path + ": not a picture, or in a format this program cannot show");
  return format;
}

// Loaders that decode straight at a smaller size (others decode whole and scale after, which
// costs more than decoding whole and fitting). None of them hands over an orientation, so the
// size the header declares is the upright one.
bool DecodesSmaller(GdkPixbufFormat* format) {
  gchar* name = gdk_pixbuf_format_get_name(format);
  const bool smaller = std::strcmp(name, "webp") == 0;
  g_free(name);
  return smaller;
}

bool SwapsAxes(GdkPixbuf* pixbuf) {
  const char* orientation = gdk_pixbuf_get_option(pixbuf, "orientation");
  return orientation && std::atoi(orientation) >= 5 && std::atoi(orientation) <= 8;
}

// Every other format goes through the loader registry; the declared size, read from the header
// alone, is checked before the loader reserves the picture's memory.
void LoadThroughRegistry(const std::string& path, const ShownSize& shown, Bitmap& bitmap, std::vector<uint8_t>& alpha,
                         PictureSize& own) {
  int width = 0, height = 0;
  GdkPixbufFormat* format = RegistryFormat(path, width, height);
  RefuseImplausibleSize(path, width, height, kOtherPixelsPerByte);
  const PictureSize at = DecodesSmaller(format) ? ScaledDecodeSize(shown, {width, height}) : PictureSize{width, height};
  GError* error = nullptr;
  GdkPixbuf* pixbuf =
      Decoded(DecodeFile(path, at.Width, at.Height, at.Width != width || at.Height != height, &error), error, path);
  // Photographs stand upright as their EXIF orientation says (the loaders hand the tag over).
  const bool swapped = SwapsAxes(pixbuf);
  own = swapped ? PictureSize{height, width} : PictureSize{width, height};
  GdkPixbuf* upright = gdk_pixbuf_apply_embedded_orientation(pixbuf);
  g_object_unref(pixbuf);
  if (!upright) throw TGraphicError(path + ": cannot turn the picture upright");
  FromPixbuf(upright, path, bitmap, alpha);
  if (own.Width <= 0 || own.Height <= 0) own = {bitmap.Width(), bitmap.Height()};
}

}  // namespace

std::mutex& LoaderLock() {
  static std::mutex lock;
  return lock;
}

void Picture::LoadFromFile(const std::string& path, const ShownSize& shown, PictureSize* fullSize) {
  Picture loaded;
  PictureSize own;
  switch (SniffPictureKind(path)) {
    case PictureKind::Jpeg:
      LoadJpegToBitmap(loaded.bitmap_, path);
      own = {loaded.Width(), loaded.Height()};
      break;
    case PictureKind::Gif:
      LoadGifToBitmap(loaded, path);
      own = {loaded.Width(), loaded.Height()};
      break;
    case PictureKind::Webp:
      if (LoadStillWebp(path, shown, loaded.bitmap_, loaded.alpha_, own)) break;
      [[fallthrough]];
    case PictureKind::Other:
      LoadThroughRegistry(path, shown, loaded.bitmap_, loaded.alpha_, own);
      break;
  }
  if (!loaded.HasGraphic()) throw TGraphicError(path + ": no picture");
  if (fullSize) *fullSize = own;
  bitmap_ = std::move(loaded.bitmap_);
  alpha_ = std::move(loaded.alpha_);
  Changed();
}


bool LoadScalablePicture(Picture& picture, const std::string& path, int32_t boxWidth, int32_t boxHeight, bool enlarge) {
  int width = 0, height = 0;
  GdkPixbufFormat* format = FileInfo(path, width, height);
  if (!format || !gdk_pixbuf_format_is_scalable(format)) return false;
  if (width <= 0 || height <= 0) throw TGraphicError(path + ": a drawing without a size");
  // Fitted into the box keeping its proportions; never larger than its own size unless asked.
  double scale = 1;
  if (boxWidth > 0 && boxHeight > 0) {
    const double fit = std::min(double(boxWidth) / width, double(boxHeight) / height);
    if (fit < 1 || enlarge) scale = fit;
  }
  const int w = std::max(1, int(std::lround(width * scale))), h = std::max(1, int(std::lround(height * scale)));
  if (TooLargeToDecode(w, h)) throw TGraphicError(path + ": picture too large to draw");
  GError* error = nullptr;
  GdkPixbuf* pixbuf = Decoded(DecodeFile(path, w, h, true, &error), error, path);
  Bitmap bitmap;
  std::vector<uint8_t> alpha;
  FromPixbuf(pixbuf, path, bitmap, alpha);
  picture.Assign(std::move(bitmap), std::move(alpha));
  return true;
}

void CheckPictureFile(const std::string& path) {
  switch (SniffPictureKind(path)) {
    case PictureKind::Jpeg:
      CheckJpegFile(path);
      return;
    case PictureKind::Gif: {
      Picture first;
      LoadGifToBitmap(first, path);
      return;
    }
    case PictureKind::Webp: {
      Picture picture;
      picture.LoadFromFile(path);
      return;
    }
    case PictureKind::Other: {
      int width = 0, height = 0;
      Picture picture;
      // A drawing is checked by drawing it small; other pictures are decoded whole.
      if (gdk_pixbuf_format_is_scalable(RegistryFormat(path, width, height))) LoadScalablePicture(picture, path, 64, 64, false);
      else picture.LoadFromFile(path);
      return;
    }
  }
}

}  // namespace tarnix

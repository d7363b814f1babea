#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/gfx/Codecs.h"

namespace tarnix {

namespace {

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void Fail(const std::string& path, int error) {
  const char* text = GifErrorString(error);
  throw TGraphicError(path + ": " + (text ? text : "damaged GIF"));
}

// Reads the first image of the file into the logical screen: bitmap and alpha plane, where the
// transparent colour and everything the image does not cover stay transparent.
void ReadFirstImage(GifFileType* gif, const std::string& path, Bitmap& bitmap, std::vector<uint8_t>& alpha) {
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) Fail(path, gif->Error);
    if (type == TERMINATE_RECORD_TYPE) throw TGraphicError(path + ": GIF without an image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) Fail(path, gif->Error);
      GraphicsControlBlock gcb;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
        transparent = gcb.TransparentColor;
      while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) Fail(path, gif->Error);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) Fail(path, gif->Error);
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!map || image.Width <= 0 || image.Height <= 0) throw TGraphicError(path + ": GIF image without colours or size");
    std::vector<GifPixelType> line(size_t(image.Width));
    // Interlaced images deliver their rows in four passes.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = image.Interlace ? kStart[pass] : 0, step = image.Interlace ? kStep[pass] : 1;
      for (int row = start; row < image.Height; row += step) {
        if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) Fail(path, gif->Error);
        const int y = image.Top + row;
        if (y < 0 || y >= bitmap.Height()) continue;
        uint8_t* out = bitmap.Row(y);
        uint8_t* a = alpha.data() + size_t(y) * size_t(bitmap.Width());
        for (int i = 0; i < image.Width; ++i) {
          const int x = image.Left + i, index = line[size_t(i)];
          if (x < 0 || x >= bitmap.Width() || index == transparent) continue;
          // An index past the colour table is drawn black instead of read out of bounds.
          const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
          out[x * 3] = c.Blue;
          out[x * 3 + 1] = c.Green;
          out[x * 3 + 2] = c.Red;
          a[x] = 255;
        }
      }
    }
    return;
  }
}

}  // namespace

void LoadGifToBitmap(Picture& picture, const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) Fail(path, error);
  const uint64_t width = uint64_t(std::max(gif->SWidth, 0)), height = uint64_t(std::max(gif->SHeight, 0));
  if (width == 0 || height == 0) throw TGraphicError(path + ": GIF without a size");
  if (width * height * 4 > kMaxDecodedBytes) throw TGraphicError(path + ": picture too large to decode");
  Bitmap bitmap{int32_t(width), int32_t(height)};
  std::vector<uint8_t> alpha(width * height, 0);
  ReadFirstImage(gif.get(), path, bitmap, alpha);
  bool opaque = true;
  for (uint8_t a : alpha) opaque = opaque && a == 255;
  if (opaque) alpha.clear();
  picture.Assign(std::move(bitmap), std::move(alpha));
}

}  // namespace tarnix

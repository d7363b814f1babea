#include <gif_lib.h>

#include <algorithm>
#include <filesystem>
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

// The first image of the file: its place and colours, and its rows of colour indices in the order
// the file delivers them (interlaced images deliver theirs in four passes).
struct FirstImage {
  GifImageDesc desc{};
  const ColorMapObject* map = nullptr;
  int transparent = NO_TRANSPARENT_COLOR;
  std::vector<GifPixelType> lines;
};

constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};

// Calls row(y, line) for each delivered line of the image, y being its row within the image.
template <typename Row>
void ForEachLine(const FirstImage& image, Row row) {
  const int passes = image.desc.Interlace ? 4 : 1;
  const GifPixelType* line = image.lines.data();
  for (int pass = 0; pass < passes; ++pass) {
    const int start = image.desc.Interlace ? kPassStart[pass] : 0, step = image.desc.Interlace ? kPassStep[pass] : 1;
    for (int y = start; y < image.desc.Height; y += step, line += image.desc.Width) row(y, line);
  }
}

// Reads up to and through the first image. Its rows are kept as they arrive, so memory grows
// with the data the file really holds, not with the size it declares.
FirstImage ReadFirstImage(GifFileType* gif, const std::string& path) {
  FirstImage image;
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
        image.transparent = gcb.TransparentColor;
      while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) Fail(path, gif->Error);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) Fail(path, gif->Error);
    image.desc = gif->Image;
    image.map = image.desc.ColorMap ? image.desc.ColorMap : gif->SColorMap;
    if (!image.map || image.desc.Width <= 0 || image.desc.Height <= 0)
      throw TGraphicError(path + ": GIF image without colours or size");
    const size_t width = size_t(image.desc.Width);
    for (int row = 0; row < image.desc.Height; ++row) {
      image.lines.resize(image.lines.size() + width);
      if (DGifGetLine(gif, image.lines.data() + image.lines.size() - width, image.desc.Width) != GIF_OK)
        Fail(path, gif->Error);
    }
    return image;
  }
}

// Draws the image into the logical screen: bitmap and alpha plane, where the transparent colour
// and everything the image does not cover stay transparent.
void DrawImage(const FirstImage& image, Bitmap& bitmap, std::vector<uint8_t>& alpha) {
  const ColorMapObject& map = *image.map;
  ForEachLine(image, [&](int row, const GifPixelType* line) {
    const int y = image.desc.Top + row;
    if (y < 0 || y >= bitmap.Height()) return;
    uint8_t* out = bitmap.Row(y);
    uint8_t* a = alpha.data() + size_t(y) * size_t(bitmap.Width());
    for (int i = 0; i < image.desc.Width; ++i) {
      const int x = image.desc.Left + i, index = line[i];
      if (x < 0 || x >= bitmap.Width() || index == image.transparent) continue;
      // An index past the colour table is drawn black instead of read out of bounds.
      const GifColorType c = index < map.ColorCount ? map.Colors[index] : GifColorType{0, 0, 0};
      out[x * 3] = c.Blue;
      out[x * 3 + 1] = c.Green;
      out[x * 3 + 2] = c.Red;
      a[x] = 255;
    }
  });
}

}  // namespace

void LoadGifToBitmap(Picture& picture, const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) Fail(path, error);
  const uint64_t width = uint64_t(std::max(gif->SWidth, 0)), height = uint64_t(std::max(gif->SHeight, 0));
  if (width == 0 || height == 0) throw TGraphicError(path + ": GIF without a size");
  if (width * height * 4 > kMaxDecodedBytes) throw TGraphicError(path + ": picture too large to decode");
  const FirstImage image = ReadFirstImage(gif.get(), path);
  // The screen is only reserved once an image has arrived, and only as large as the file can mean.
  std::error_code sizeError;
  const uint64_t fileBytes = std::filesystem::file_size(path, sizeError);
  if (sizeError || !PlausibleForFile(width * height, fileBytes, kGifPixelsPerByte))
    throw TGraphicError(path + ": picture too large for its file");
  Bitmap bitmap{int32_t(width), int32_t(height)};
  std::vector<uint8_t> alpha(width * height, 0);
  DrawImage(image, bitmap, alpha);
  bool opaque = true;
  for (uint8_t a : alpha) opaque = opaque && a == 255;
  if (opaque) alpha.clear();
  picture.Assign(std::move(bitmap), std::move(alpha));
}

}  // namespace tarnix

// Writes the seed corpora of the harnesses, made with the project's own writers: saver files from
// the package writer, settings files by hand, pictures from the codec libraries themselves.
// Usage: tarnix-fuzz-seeds FOLDER (makes FOLDER/package, FOLDER/settings, FOLDER/picture).
#include <cstdio>
#include <filesystem>
#include <string>

#include "package/PackageWriter.h"
#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"

namespace fs = std::filesystem;
using namespace tarnix;

namespace {

// Each text stresses the reader differently: CRLF lines with a lone non-UTF-8 byte in a caption, a
// UTF-8 byte order mark with bare LF lines, and entry names such as ".." beside hand-made offsets.
// Both loops that use this table count to 3, so a fourth text needs both changed.
const char* const kSettings[] = {
    "[Set]\r\nScrName=Seed\r\nImageInterval=7\r\nImageSequence=2\r\nuseeffects=1,2,3-9,101\r\n"
    "[Pictures]\r\na.jpg=1\r\nb.gif=0\r\n(Resource) notes.txt=1\r\nC:\\\\photos\\\\x.png=1\r\n"
    "[Music]\r\ntune.mp3=1\r\nhttp://example.invalid/stream=1\r\n"
    "[captions]\r\na.jpg=Caf\xE9 au lait\r\n[Caption]\r\nPosition=3\r\n",
    "\xEF\xBB\xBF[Set]\nMouseMove=1\nBackcolor=-1\n[Web]\nhttps://example.invalid=1\n[Video]\nclip.avi=1\n",
    "[zippos]\na.jpg_1=10\na.jpg_2=5\n[notzip]\na.jpg=1\n[Flash]\n..=1\n(External) ..\\\\x=1\n",
};

// The casts wrap at 256, so the first two bytes of a pixel repeat every 16 columns or rows: x = 17
// gives 272, stored as 16.
Bitmap Stripes(int32_t w, int32_t h) {
  Bitmap b(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Row(y) + 3 * x;
      p[0] = uint8_t(x * 16), p[1] = uint8_t(y * 16), p[2] = uint8_t((x + y) * 8);
    }
  return b;
}

void MakeSavers(const fs::path& dir) {
  const fs::path scratch = dir / "scratch";
  fs::create_directories(scratch);
  for (int i = 0; i < 3; ++i) {
    IniDocument settings;
    settings.LoadFromText(kSettings[i]);
    PackageWriter writer("Setting.ini");
    writer.SetRuntimeBytes(std::string(1000, 'R'));
    writer.AddFile({"a.jpg", "", std::string("zipped picture bytes"), false});
    writer.AddFile({"tune.mp3", "", std::string("raw tune bytes"), true});
    // The last value is true only for saver-1, so the seeds do not all add this file the same way.
    writer.AddFile({"notes.txt", "", std::string("notes"), i == 1});
    // A hex escape takes every hex digit that follows, so text starting with 0-9 or A-F right
    // after \xBF would need a split literal.
    if (i == 2) writer.AddSettingsArchiveEntry("readme.txt", "\xEF\xBB\xBFRead me");
    writer.Write((dir / ("saver-" + std::to_string(i))).string(), settings);
  }
  fs::remove_all(scratch);
}

void MakePictures(const fs::path& dir) {
  testing::WriteJpeg((dir / "plain.jpg").string(), Stripes(40, 24));
  // 33 by 17 is no multiple of the 8-pixel JPEG block, so the edge blocks are partly filled.
  testing::WriteJpeg((dir / "progressive.jpg").string(), Stripes(33, 17), true);
  testing::WriteJpeg((dir / "turned.jpg").string(), Stripes(24, 40), false, 6);  // an EXIF orientation
  testing::WriteJpegWithTags((dir / "tagged.jpg").string(), Stripes(16, 16),
                             {"2024:07:14 10:30:00", "Harbour", "Quai \xC3\xA0 l'aube"});
  testing::GifSpec gif;
  gif.screenW = 8, gif.screenH = 6, gif.left = 1, gif.top = 1, gif.width = 4, gif.height = 3;
  // One index per pixel, 4 * 3 = 12, each below the palette's four entries.
  gif.indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
  gif.palette = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00};
  gif.transparent = 3;
  testing::WriteGif((dir / "small.gif").string(), gif);
  gif.interlace = true;
  testing::WriteGif((dir / "interlaced.gif").string(), gif);
  testing::SaveWithRegistry((dir / "small.png").string(), Stripes(12, 7), "png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  // MakePictures and the settings loop create no folders themselves, so these must exist first.
  for (const char* folder : {"package", "settings", "picture"}) fs::create_directories(out / folder);
  MakeSavers(out / "package");
  // Written byte for byte, whereas MakeSavers passes the same texts through IniDocument.
  for (int i = 0; i < 3; ++i) WriteFileAtomically((out / "settings" / ("settings-" + std::to_string(i))).string(), kSettings[i]);
  MakePictures(out / "picture");
  return 0;
}

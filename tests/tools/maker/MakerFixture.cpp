/*
 * Lays out a throwaway folder of inputs for each test, lets the builder write a saver from it, and
 * unpacks that saver again for comparison. Reading back goes through run state that lives outside
 * the fixture, such as ProgramFile, TempFolder and SettingsIni, so that state is reset around each
 * use and each test.
 */
#include "tests/tools/maker/MakerFixture.h"

#include <stdlib.h>

#include <sstream>

#include "package/PackageReader.h"
#include "package/PackageWriter.h"
#include "package/RunState.h"
#include "tests/fixtures/PictureFixtures.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"
#include "tools/builder/SaverBuilder.h"

namespace tarnix::testing {
namespace fs = std::filesystem;

void MakerFixture::SetUp() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
  // to a literal.
  char pattern[] = "/tmp/tarnix-maker-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  // Parents come before their children because create_directory makes one level at a time.
  for (const char* folder : {"work", "in", "in/pics", "in/pics/later", "in/music", "out"})
    fs::create_directory(root_ / folder);
  fs::permissions(root_ / "work", fs::perms::owner_all, fs::perm_options::replace);
  Put("runtime", std::string(180000, 'R'));
  // The a9 and a10 names tell natural order from plain text order, which would put a10 first.
  Jpeg("in/pics/b.jpg", 0x0000FF);
  Jpeg("in/pics/a10.jpg", 0x00FF00);
  Jpeg("in/pics/a9.jpg", 0xFF0000);
  Jpeg("in/pics/later/c.jpg", 0x808080);
  Put("in/pics/broken.jpg", "not a picture at all");
  Put("in/music/2 second.mp3", "second tune");
  Put("in/music/1 first.ogg", "first tune");
  Put("in/readme.txt", "Read me\r\nplease\n");
  ResetRunState();
}

void MakerFixture::TearDown() {
  ResetRunState();
  fs::remove_all(root_);
}

void MakerFixture::Put(const std::string& name, const std::string& bytes) { WriteFileAtomically(P(name), bytes); }

void MakerFixture::Jpeg(const std::string& name, TColor colour, int32_t width, int32_t height) {
  WriteJpeg(P(name), Bitmap(width, height, colour));
}

void MakerFixture::Build(std::vector<std::string> args) {
  args.insert(args.begin(), {"--runtime", P("runtime")});
  std::ostringstream log, warnings;
  BuildSaver(ParseBuildArguments(args), log, warnings);
}

SaverContents MakerFixture::Contents(const std::string& saver) {
  ResetRunState();
  ProgramFile = saver;
  // The slash is needed: file names are appended to TempFolder as plain text below.
  TempFolder = P("work") + "/";
  OpenPackage();
  SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  SaverContents contents;
  for (const char* section : {"zippos", "notzip"})
    for (const std::string& key : SettingsIni->ReadSection(section)) {
      // Keys ending in _1 and _2 share one name, so "b.jpg_1" and "b.jpg_2" both give "b.jpg",
      // which is extracted once.
      const std::string name = key.ends_with("_1") || key.ends_with("_2") ? key.substr(0, key.size() - 2) : key;
      if (contents.files.count(name)) continue;
      const std::string target = TempFolder + KeyToFileName(name);
      ExtractEmbeddedFile(name, target, "");
      contents.files[name] = ReadFileBytes(target).value_or("<missing>");
    }
  // Works on a copy, so erasing the index leaves SettingsIni whole.
  IniDocument settings = *SettingsIni;
  settings.EraseSection("zippos");
  settings.EraseSection("notzip");
  contents.settings = settings.SaveToText();
  DeleteFilesIn(TempFolder);
  ResetRunState();
  return contents;
}

}  // namespace tarnix::testing

// The package writer against the package reader: what one writes, the other reads back byte for
// byte, and what the reader could not read back is refused without leaving a file.
#include "package/PackageWriter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <filesystem>
#include <random>

#include "package/PackageReader.h"
#include "package/RunState.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"

namespace tarnix {
namespace {
namespace fs = std::filesystem;

// The seed fixes the sequence, so a failure can be repeated. Random bytes hardly compress, which
// keeps block and archive sizes close to the input size.
std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

class PackageWriterTest : public ::testing::Test {
 protected:
  // The set-up is here and not in a constructor because ASSERT_NE returns from the function, which
  // gtest allows only where the return type is void.
  void SetUp() override {
    // mkdtemp writes the chosen name into this buffer, so it must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tarnix-writer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "work");
    // Sets mode 0700 outright, whatever the umask left on the new folder.
    fs::permissions(root_ / "work", fs::perms::owner_all, fs::perm_options::replace);
    ResetRunState();
  }
  void TearDown() override {
    // The run state is global and points into root_, so it is dropped before the folder goes and
    // cannot leak into the next test.
    ResetRunState();
    fs::remove_all(root_);
  }

  std::string Out(const std::string& name) const { return (root_ / name).string(); }

  // Opens `saver` as the runtime does and returns its settings; the working folder is root_/work.
  IniDocument& Open(const std::string& saver) {
    // Comes before the two paths are set, so that one test can open several savers in turn. The
    // returned reference is to the global SettingsIni and ends with the next Open.
    ResetRunState();
    ProgramFile = saver;
    TempFolder = (root_ / "work").string() + "/";
    OpenPackage();
    SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
    return *SettingsIni;
  }

  std::string Extracted(const std::string& key, const std::string& name) {
    ExtractEmbeddedFile(key, TempFolder + name, "");
    // The placeholder keeps a missing file apart from an empty one, which matters for empty.txt.
    return ReadFileBytes(TempFolder + name).value_or("<missing>");
  }

  // Files in the output folder other than the working folder.
  std::vector<std::string> OutputFiles() const {
    // Directory order is unspecified, so comparing the result with a fixed list works only while
    // at most one file is expected.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_))
      if (entry.path().filename() != "work") names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path root_;
};

TEST_F(PackageWriterTest, ReaderGetsBackEveryFileAndTheSettings) {
  const std::string runtime = RandomBytes(300000, 1);
  const std::string photo = RandomBytes(70000, 2);
  const std::string song = RandomBytes(200000, 3);
  const std::string text = "a read-me\r\nwith two lines\n";
  WriteFileAtomically(Out("song.mp3"), song);

  IniDocument settings;
  // The stale offsets stand for settings taken from an earlier saver. The writer must drop them,
  // or the index would name a block that is not there.
  settings.LoadFromText("[Set]\nScrName=Round trip\n[Pictures]\nphoto.jpg=1\na**b.jpg=1\n"
                        "[zippos]\nstale.jpg_1=5\nstale.jpg_2=9\n");
  PackageWriter writer("Setting.ini");
  writer.SetRuntimeBytes(runtime);
  writer.AddFile({"photo.jpg", "", photo, false});
  // With no bytes given, the content is read from the path; the other entries carry their bytes
  // and leave the path empty. The last field asks for a raw block.
  writer.AddFile({"song.mp3", Out("song.mp3"), std::nullopt, true});
  writer.AddFile({"a**b.jpg", "", std::string("equals"), false});
  writer.AddFile({"readme.txt", "", text, true});
  // Asks for a raw block, but a raw one would have equal first and last offsets, which the reader
  // refuses. The writer therefore zips it in spite of the flag.
  writer.AddFile({"empty.txt", "", std::string(), true});
  // Goes into the trailer's archive beside the settings, so OpenPackage unpacks it without an
  // index entry.
  writer.AddSettingsArchiveEntry("extra.dat", "beside the settings");
  std::vector<std::string> progress;
  writer.Write(Out("saver.scr"), settings,
               [&](size_t done, size_t total, const std::string& key) {
                 progress.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + key);
               });
  // The count is of files already done, so it starts at 0. The total covers the five added files,
  // and a sixth call with 5/5 announces the settings archive.
  EXPECT_EQ(progress, (std::vector<std::string>{"0/5 photo.jpg", "1/5 song.mp3", "2/5 a**b.jpg",
                                                 "3/5 readme.txt", "4/5 empty.txt", "5/5 Setting.ini"}));

  const std::string saver = ReadFileBytes(Out("saver.scr")).value();
  EXPECT_EQ(saver.compare(0, runtime.size(), runtime), 0);
  // This is mode 0755: the saver has to be executable, as it begins with the runtime program.
  EXPECT_TRUE(fs::status(Out("saver.scr")).permissions() == (fs::perms::owner_all | fs::perms::group_read |
                                                               fs::perms::group_exec | fs::perms::others_read |
                                                               fs::perms::others_exec));

  IniDocument& read = Open(Out("saver.scr"));
  EXPECT_TRUE(PackagePresent);
  EXPECT_FALSE(RunAsExe);
  EXPECT_EQ(SettingsFilePath, TempFolder + "Setting.ini");
  EXPECT_EQ(read.ReadString("Set", "ScrName", ""), "Round trip");
  EXPECT_EQ(read.ReadSection("Pictures"), (std::vector<std::string>{"photo.jpg", "a**b.jpg"}));
  EXPECT_FALSE(read.ValueExists("zippos", "stale.jpg_1"));
  EXPECT_EQ(ReadFileBytes(TempFolder + "extra.dat").value_or(""), "beside the settings");

  EXPECT_EQ(Extracted("photo.jpg", "photo.jpg"), photo);
  EXPECT_EQ(Extracted("song.mp3", "song.mp3"), song);
  EXPECT_EQ(Extracted("a**b.jpg", "a=b.jpg"), "equals");
  EXPECT_EQ(Extracted("readme.txt", "readme.txt"), text);
  EXPECT_EQ(Extracted("empty.txt", "empty.txt"), "");

  // A raw block is the file's own bytes at the indexed offsets; the block after it starts there.
  int32_t first = read.ReadInteger("zippos", "song.mp3_1", 0);
  int32_t last = read.ReadInteger("zippos", "song.mp3_2", 0);
  EXPECT_EQ(saver.substr(first, last - first), song);
  EXPECT_EQ(read.ReadInteger("zippos", "photo.jpg_1", 0), static_cast<int32_t>(runtime.size()));
  EXPECT_EQ(read.ReadInteger("zippos", "a**b.jpg_1", 0), last);
  EXPECT_TRUE(read.ReadBool("notzip", "song.mp3", false));
  EXPECT_FALSE(read.ValueExists("notzip", "photo.jpg"));
  EXPECT_FALSE(read.ValueExists("notzip", "empty.txt"));  // an empty file is zipped: a block must not be empty
}

// The method follows the extension, whatever its case, and not the content: every entry holds the
// same highly compressible text. The name "jpg" has no dot, so it has no extension and is
// deflated.
TEST(ZipEntriesTest, PicturesAndMusicAreStoredAndTheRestDeflated) {
  const std::string text(5000, 'a');
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"photo.JPG", text}, {"tune.mp3", text}, {"photo.webp", text}, {"Setting.ini", text}, {"jpg", text}};
  const std::string archive = ZipEntries(entries);
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It is not copied either, so archive must outlive
  // the zip handle.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  ASSERT_NE(source, nullptr);
  // On success the handle takes over the source, so zip_close releases both and the source must
  // not be freed separately.
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_NE(zip, nullptr);
  const std::pair<const char*, uint16_t> methods[] = {{"photo.JPG", ZIP_CM_STORE},  {"tune.mp3", ZIP_CM_STORE},
                                                      {"photo.webp", ZIP_CM_STORE}, {"Setting.ini", ZIP_CM_DEFLATE},
                                                      {"jpg", ZIP_CM_DEFLATE}};
  for (const auto& [name, method] : methods) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(zip, name, 0, &stat), 0) << name;
    EXPECT_EQ(stat.comp_method, method) << name;
    EXPECT_EQ(stat.size, text.size()) << name;
  }
  zip_close(zip);
}

TEST_F(PackageWriterTest, TrailerEndsTheFile) {
  IniDocument settings;
  PackageWriter writer("My Saver.ini");
  writer.SetRuntimeBytes(RandomBytes(160000, 4));
  writer.Write(Out("saver.EXE"), settings);
  const std::string saver = ReadFileBytes(Out("saver.EXE")).value();
  // Searching from the end finds the last marker. The 24 characters compared are 8 for the marker,
  // 12 for the name, 2 for the separator and the "PK" that opens a zip.
  size_t marker = saver.rfind("#tarnix#");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(saver.compare(marker, 24, "#tarnix#My Saver.ini**PK"), 0);
  Open(Out("saver.EXE"));
  EXPECT_TRUE(RunAsExe);
  EXPECT_EQ(SettingsFilePath, TempFolder + "My Saver.ini");
}

// The reader takes the first marker in the last PackageWindowSize bytes; one in the runtime's tail,
// in a raw block, or one running into the real marker must not hide the trailer.
TEST_F(PackageWriterTest, EarlierMarkersInTheWindowAreMovedOut) {
  struct Case {
    std::string runtime;
    std::string rawFile;
  };
  // In the second case the runtime's tail and the real marker join to
  // "#tarnix#tarnix#Setting.ini**", where the first match starts 7 bytes early and would give the
  // name "tarnix#Setting.ini". "#tarn" forms no such match, but a search must restart at the next
  // "#". The tiny runtime makes the whole saver shorter than the window.
  for (const Case& c : {Case{RandomBytes(200000, 5) + "#tarnix#" + RandomBytes(100, 6), ""},
                        Case{RandomBytes(200000, 7) + "#tarnix", ""},
                        Case{RandomBytes(200000, 8) + "#tarn", ""},
                        Case{"tiny runtime", ""},
                        Case{RandomBytes(200000, 9), "see #tarnix#Other.ini**"}}) {
    IniDocument settings;
    settings.LoadFromText("[Set]\nScrName=found\n");
    PackageWriter writer("Setting.ini");
    writer.SetRuntimeBytes(c.runtime);
    if (!c.rawFile.empty()) writer.AddFile({"notes.txt", "", c.rawFile, true});
    writer.Write(Out("saver.scr"), settings);
    IniDocument& read = Open(Out("saver.scr"));
    // The last 8 runtime bytes in the message tell which case failed.
    EXPECT_EQ(read.ReadString("Set", "ScrName", ""), "found") << c.runtime.substr(c.runtime.size() - 8);
    if (!c.rawFile.empty()) {
      // Keeping the earlier marker out of the way must not alter the raw block or leave its
      // offsets wrong.
      EXPECT_EQ(Extracted("notes.txt", "notes.txt"), c.rawFile);
    }
  }
}

TEST_F(PackageWriterTest, RefusalsLeaveTheOutputAsItWas) {
  // Printable noise that deflate cannot squeeze under the window.
  std::string noise;
  // 64 different characters carry 6 bits each, so 240000 of them cannot shrink much below 180000
  // bytes, which is over the window. The cast to unsigned char keeps the remainder from going
  // negative where char is signed. No line end occurs, so the noise stays one value.
  for (char c : RandomBytes(240000, 10)) noise += static_cast<char>('0' + (static_cast<unsigned char>(c) % 64));

  struct Case {
    const char* what;
    std::string settingsName;
    EmbeddedFile file;
    std::string settingsText;
  };
  // Each row departs from a valid package in one point, so the refusal can be put down to that
  // point. SETTING.INI shows that the clash with the settings file ignores case.
  const std::vector<Case> cases = {
      {"separator in the settings name", "Set**ting.ini", {"a.jpg", "", std::string("a"), false}, ""},
      {"settings name with a folder", "sub/Setting.ini", {"a.jpg", "", std::string("a"), false}, ""},
      {"empty settings name", "", {"a.jpg", "", std::string("a"), false}, ""},
      {"key with a folder", "Setting.ini", {"../a.jpg", "", std::string("a"), false}, ""},
      {"key with a backslash", "Setting.ini", {"C:\\a.jpg", "", std::string("a"), false}, ""},
      {"key ..", "Setting.ini", {"..", "", std::string("a"), false}, ""},
      {"empty key", "Setting.ini", {"", "", std::string("a"), false}, ""},
      {"key with =", "Setting.ini", {"a=b.jpg", "", std::string("a"), false}, ""},
      {"key with a line end", "Setting.ini", {"a\nb.jpg", "", std::string("a"), false}, ""},
      {"key read as a comment", "Setting.ini", {";a.jpg", "", std::string("a"), false}, ""},
      {"key named like the settings file", "Setting.ini", {"SETTING.INI", "", std::string("a"), false}, ""},
      {"missing input", "Setting.ini", {"a.jpg", "/nonexistent/a.jpg", std::nullopt, false}, ""},
      {"settings archive too big", "Setting.ini", {"a.jpg", "", std::string("a"), false}, "[Set]\nBig=" + noise + "\n"},
  };
  for (const Case& c : cases) {
    // Written again for each case, so the checks below compare against a known earlier saver and
    // not the result of the previous round.
    WriteFileAtomically(Out("saver.scr"), "old saver");
    IniDocument settings;
    settings.LoadFromText(c.settingsText);
    PackageWriter writer(c.settingsName);
    writer.SetRuntimeBytes("runtime");
    // AddFile takes the bad entry without complaint; the refusal is expected from Write, where the
    // settings name and the files are checked together.
    writer.AddFile(c.file);
    EXPECT_THROW(writer.Write(Out("saver.scr"), settings), TPackageWriteError) << c.what;
    EXPECT_EQ(ReadFileBytes(Out("saver.scr")).value_or(""), "old saver") << c.what;
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"saver.scr"}) << c.what;  // no temporary file left
  }
}

TEST_F(PackageWriterTest, NamesThatWouldShareAWorkingFileAreRefused) {
  // "sea.JPG" differs from the first name only in case. "Sea.jpg~" is the name extraction uses for
  // its extra copy of Sea.jpg, so one file would overwrite the other.
  for (const char* second : {"sea.JPG", "Sea.jpg~"}) {
    IniDocument settings;
    PackageWriter writer("Setting.ini");
    writer.SetRuntimeBytes("runtime");
    writer.AddFile({"Sea.jpg", "", std::string("one"), false});
    writer.AddFile({second, "", std::string("two"), false});
    EXPECT_THROW(writer.Write(Out("saver.scr"), settings), TPackageWriteError) << second;
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{});
  }
}

// An "=" would end the key in an ini line, so it is stored as "**" and turned back for the file
// name. RefuseEmbeddedName gives nullopt for an acceptable name; a leading "[" is allowed,
// although section headers start that way too.
TEST(EmbeddedNameTest, KeysAndFileNamesSwapEqualsSigns) {
  EXPECT_EQ(FileNameToKey("a=b=c.jpg"), "a**b**c.jpg");
  EXPECT_EQ(KeyToFileName("a**b**c.jpg"), "a=b=c.jpg");
  EXPECT_EQ(RefuseEmbeddedName("[best] shot.jpg"), std::nullopt);
  EXPECT_NE(RefuseEmbeddedName("tmp"), std::nullopt);  // the working folder's own folders
  // Folder names are compared without regard to case.
  EXPECT_NE(RefuseEmbeddedName("Lock"), std::nullopt);
}

}  // namespace
}  // namespace tarnix

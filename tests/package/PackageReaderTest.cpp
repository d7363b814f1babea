/*
 * Builds saver files by hand, opens them through OpenPackage and checks what lands in the working
 * folder and in the global run state. A test sets ProgramFile and TempFolder, writes the saver,
 * opens it, and then reads PackagePresent, RunAsExe, SettingsFilePath and the unpacked files. The
 * embedded-file tests go one step further: they load SettingsIni from the unpacked settings,
 * because block offsets are looked up there, and so need OpenPackage to have run first. Later
 * tests cover folder clean-up, the making of the working folder and the reduction of names to bare
 * file names.
 */
#include "package/PackageReader.h"

#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "tests/package/PackageFixture.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tarnix {
namespace {

using testing::MakeZip;
using testing::ReadBytes;
using testing::SaverBytes;
using testing::WriteBytes;

// Uses CRLF line ends and is compared byte for byte after unpacking, so a text-mode conversion on
// the way would show up.
const std::string kSettings = "[Set]\r\nImageInterval=7\r\n";

// gtest takes the suite name from the fixture class, so this empty subclass gives the tests their
// own name. EmbeddedFiles builds on it.
class PackageReader : public testing::PackageTest {};

// With 200000 program bytes the file is larger than the search window, so the marker has to be
// found in the tail and not by reading from the start.
TEST_F(PackageReader, FindsTheTrailerAndUnpacksTheSettings) {
  SaverBytes saver(200000);
  saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", kSettings}, {"extra.txt", "x"}}));
  WriteProgram(saver);
  OpenPackage();
  EXPECT_TRUE(PackagePresent);
  EXPECT_FALSE(RunAsExe);
  // The stream stays open once a package is found; the tests without a package expect it closed.
  EXPECT_TRUE(PackageStream.is_open());
  EXPECT_EQ(SettingsFilePath, Work("Setting.ini"));
  EXPECT_EQ(ReadBytes(Work("Setting.ini")), kSettings);
  EXPECT_EQ(ReadBytes(Work("extra.txt")), "x");
  // Unpacking leaves a second file under the target's name plus "~". CleanTempFolders is what
  // removes such files later.
  EXPECT_TRUE(FileExists(Work("Setting.ini~")));
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

TEST_F(PackageReader, ExeExtensionInAnyCaseRunsStandAlone) {
  for (const char* name : {"show.EXE", "show.exe", "show.Exe"}) {
    ProgramFile = dir_.Folder() + "bin/" + name;
    SaverBytes saver(1000);
    saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", kSettings}}));
    WriteProgram(saver);
    OpenPackage();
    EXPECT_TRUE(PackagePresent && RunAsExe) << name;
  }
  // The loop above left PackagePresent and RunAsExe true, so this part also shows that OpenPackage
  // clears both itself; nothing here calls ResetRunState in between.
  ProgramFile = dir_.Folder() + "bin/plain.exe";
  WriteProgram(SaverBytes(1000));
  OpenPackage();
  EXPECT_FALSE(PackagePresent || RunAsExe);  // without a package the extension means nothing
}

// Three ways to have no package: no marker at all, a marker cut by the window's edge, and a
// program file that does not exist. None of them raises an error.
TEST_F(PackageReader, NoPackageWhenTheMarkerIsMissingOrStraddlesTheWindow) {
  WriteProgram(SaverBytes(200000));
  OpenPackage();
  EXPECT_FALSE(PackagePresent);
  EXPECT_FALSE(PackageStream.is_open());

  // The marker begins 150001 bytes before the end: only 7 of its bytes are in the window.
  SaverBytes straddling(200000);
  // This head is 21 bytes long: 8 for the marker, 11 for the name and 2 for the separator. With
  // 149980 filler bytes after it, it starts 150001 bytes before the end, one byte too early for
  // the window.
  straddling.Append("#tarnix#Setting.ini**");
  straddling.Append(std::string(150001 - 21, 'Q'));
  WriteProgram(straddling);
  OpenPackage();
  EXPECT_FALSE(PackagePresent);

  ProgramFile = dir_.Folder() + "bin/missing.scr";
  OpenPackage();
  EXPECT_FALSE(PackagePresent);
  EXPECT_TRUE(std::filesystem::is_empty(Work()) || !FileExists(Work("Setting.ini")));
}

// Without a trailer the reader compares the file's length with the end its ELF headers give.
// Longer or shorter means damage and raises; an exact match or a file that is not ELF counts as a
// plain program without a package.
TEST_F(PackageReader, AProgramImageWithATailButNoTrailerIsADamagedSaver) {
  // This test program stands for the runtime: its ELF headers tell where its image ends.
  const std::string image = ReadBytes("/proc/self/exe");
  struct Case {
    std::string bytes;
    bool damaged;
  };
  const Case cases[] = {{image, false},
                        {image + std::string(5000, 'b'), true},                  // blocks, trailer lost
                        {image.substr(0, image.size() - 100), true},             // cut inside the image
                        {std::string(5000, 'P') + std::string(300, 'b'), false}};  // no ELF file: no verdict
  // No case has a trailer, so PackagePresent must be false after each one, whether or not
  // OpenPackage raised.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    WriteBytes(ProgramFile, c.bytes);
    if (c.damaged) {
      // Written out instead of using EXPECT_THROW so that the message can be compared as well.
      // ADD_FAILURE is reached only when OpenPackage returns normally.
      try {
        OpenPackage();
        ADD_FAILURE() << "no error";
      } catch (const TPackageError& error) {
        EXPECT_STREQ(error.what(), "damaged saver file: its package is missing or cut short");
      }
    } else {
      EXPECT_NO_THROW(OpenPackage());
    }
    EXPECT_FALSE(PackagePresent);
    EXPECT_FALSE(PackageStream.is_open());
  }
  // The same image with a real trailer also has bytes past its ELF end, yet it opens. The damage
  // verdict must therefore apply only when no trailer was found.
  SaverBytes saver(0);
  saver.Append(image);
  saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", kSettings}}));
  WriteProgram(saver);
  OpenPackage();
  EXPECT_TRUE(PackagePresent);
}

TEST_F(PackageReader, TrailerFillingExactlyTheWholeWindowIsFound) {
  // A stored entry makes the archive grow byte for byte with its content: size it so that the trailer
  // starts exactly PackageWindowSize bytes before the end.
  const std::string head = "#tarnix#Setting.ini**";
  // The size of an archive with one empty stored entry is the pure container cost for this name.
  // Any content then adds exactly its own length.
  const size_t overhead = MakeZip({{"Setting.ini", "", false, true}}).size();
  // The subtractions cancel out: the content comes to the window size minus the 21-byte head minus
  // the overhead. The archive is then the window size minus 21, and head plus archive fill the
  // window. One byte more would push the marker's first byte out.
  std::string content = kSettings + ";" + std::string(size_t(PackageWindowSize) - head.size() - overhead -
                                                           kSettings.size() - 1, 'x');
  const std::string archive = MakeZip({{"Setting.ini", content, false, true}});
  // Guards the arithmetic above. If the archive's overhead changed with its content, the test
  // would no longer sit on the boundary, and it stops here instead of passing for the wrong
  // reason.
  ASSERT_EQ(head.size() + archive.size(), size_t(PackageWindowSize));
  SaverBytes saver(200000);
  saver.AddTrailer("Setting.ini", archive);
  WriteProgram(saver);
  OpenPackage();
  EXPECT_TRUE(PackagePresent);
  EXPECT_EQ(ReadBytes(SettingsFilePath), content);
}

// Here the file size minus the window size is negative, so the search has to start at offset 0.
TEST_F(PackageReader, ProgramShorterThanTheWindowIsReadWhole) {
  SaverBytes saver(100);
  saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", kSettings}}));
  ASSERT_LT(saver.Bytes().size(), size_t(PackageWindowSize));
  WriteProgram(saver);
  OpenPackage();
  EXPECT_TRUE(PackagePresent);
  EXPECT_EQ(ReadBytes(SettingsFilePath), kSettings);

  // A file of length zero is the extreme case: no error, and the PackagePresent left true by the
  // first half is cleared.
  WriteProgram(SaverBytes(0));  // an empty file
  OpenPackage();
  EXPECT_FALSE(PackagePresent);
}

// Once the marker is found, a fault in the name, the separator or the archive raises
// TPackageError; it is not treated as a saver without a package.
TEST_F(PackageReader, BrokenTrailersRaiseWithoutWritingOutside) {
  const std::string zip = MakeZip({{"Setting.ini", kSettings}});
  const struct {
    const char* what;
    std::string trailer;
  } cases[] = {
      {"no separator", "#tarnix#Setting.ini" + zip},
      {"empty archive", "#tarnix#Setting.ini**"},
      {"not a zip", "#tarnix#Setting.ini**" + std::string(5000, 'G')},
      {"truncated zip", "#tarnix#Setting.ini**" + zip.substr(0, zip.size() / 2)},
      {"damaged entry", "#tarnix#Setting.ini**" + [&] {
         std::string z = MakeZip({{"Setting.ini", std::string(4000, 'a') + kSettings}});
         // The local header takes 30 bytes and the name 11, so offset 60 lies past both. The
         // directory at the archive's end stays intact, so the archive still opens and the fault
         // appears when the entry itself is read.
         z[60] = char(z[60] ^ 0x55);  // inside the compressed data
         return z;
       }()},
      {"empty name", "#tarnix#**" + zip},
      {"dot-dot name", "#tarnix#..**" + zip},
  };
  for (const auto& c : cases) {
    SaverBytes saver(160000);
    saver.Append(c.trailer);
    WriteProgram(saver);
    EXPECT_THROW(OpenPackage(), TPackageError) << c.what;
    // The flag is set before unpacking and survives the exception, so a true PackagePresent does
    // not prove that the settings were unpacked.
    EXPECT_TRUE(PackagePresent) << c.what;
    EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty()) << c.what;
  }
}

// SettingsFilePath comes from the trailer's name and not from the archive's contents. OpenPackage
// does not raise when the two disagree, so a caller has to check that the file exists.
TEST_F(PackageReader, ArchiveWithoutTheNamedSettingsFileLeavesItMissing) {
  SaverBytes saver(1000);
  saver.AddTrailer("Setting.ini", MakeZip({{"Other.ini", kSettings}}));
  WriteProgram(saver);
  OpenPackage();
  EXPECT_TRUE(PackagePresent);
  EXPECT_EQ(SettingsFilePath, Work("Setting.ini"));
  EXPECT_FALSE(FileExists(SettingsFilePath));
}

// Archive entry names lose their folders, whether written with slashes, backslashes or a drive
// letter, and the file goes straight into the working folder.
TEST_F(PackageReader, NamesFromThePackageLandFlatInsideTheWorkingFolder) {
  SaverBytes saver(1000);
  // The trailer's name is reduced to its file name too: the settings file comes out of sub/.
  saver.AddTrailer("sub/Setting.ini",
                   MakeZip({{"sub/Setting.ini", kSettings},
                            {"sub/deeper/x.jpg", "X"},
                            {"../evil.txt", "E"},
                            {"../../../abs.txt", "A"},
                            {"C:\\Windows\\win.ini", "W"},
                            {"folder/", ""},
                            {"..", "D"},
                            {"a/..", "D"}}));
  // The last three entries, "folder/", ".." and "a/..", reduce to an empty name. They are skipped
  // without an error, so one odd entry does not cost the package its other files.
  WriteProgram(saver);
  OpenPackage();
  EXPECT_EQ(SettingsFilePath, Work("Setting.ini"));
  EXPECT_EQ(ReadBytes(Work("Setting.ini")), kSettings);
  EXPECT_EQ(ReadBytes(Work("x.jpg")), "X");
  EXPECT_EQ(ReadBytes(Work("evil.txt")), "E");
  EXPECT_EQ(ReadBytes(Work("abs.txt")), "A");
  EXPECT_EQ(ReadBytes(Work("win.ini")), "W");
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

TEST_F(PackageReader, UnusableWorkingFolderRefusesToUnpack) {
  SaverBytes saver(1000);
  saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", kSettings}}));
  WriteProgram(saver);
  // An empty TempFolder is the state InitFolders leaves when it could not get a private folder.
  TempFolder.clear();
  EXPECT_THROW(OpenPackage(), TPackageError);
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

// An empty target means the working folder. The existing a.txt is read-only, so unpacking must
// replace it despite its mode, and the new file must take its mode from the archive and not from
// the old file.
TEST_F(PackageReader, UnzipOverwritesAndAppliesTheReadOnlyAttribute) {
  WriteBytes(Work("a.txt"), "old");
  ::chmod(Work("a.txt").c_str(), 0400);
  WriteBytes(Work("arch.zip"), MakeZip({{"a.txt", "new"}, {"ro.txt", "r", true}}));
  UnzipArchive(Work("arch.zip"), "");
  EXPECT_EQ(ReadBytes(Work("a.txt")), "new");
  struct stat st{};
  ASSERT_EQ(::stat(Work("ro.txt").c_str(), &st), 0);
  // Mask 0222 covers the write bits of owner, group and others: an entry marked 0444 must keep
  // none of them.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_EQ(::stat(Work("a.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);

  // Unpacking anywhere but the working folder is refused.
  EXPECT_THROW(UnzipArchive(Work("arch.zip"), dir_.Folder() + "lib"), TPackageError);
  EXPECT_THROW(UnzipArchive(Work("missing.zip"), ""), TPackageError);
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

// A saver file with two embedded blocks after the program image and an index in its settings.
class EmbeddedFiles : public PackageReader {
 protected:
  // The text is appended after the [zippos] header, so callers can add further sections such as
  // [notzip] behind their offsets. Offsets below 2000 point into the 'P' filler, which saves
  // making real blocks.
  void Build(const std::string& index) {
    SaverBytes saver(2000);
    saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", "[zippos]\n" + index}}));
    WriteProgram(saver);
    OpenPackage();
    // Has to follow OpenPackage, which unpacks the settings file and sets its path. The extraction
    // functions look up their offsets in this document.
    SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  }
  // Program image, then zipped and raw blocks, then the trailer; offsets written into the index.
  void BuildWithBlocks(const std::string& extraIndex = "") {
    // Offsets count from the start of the file, so the first block begins at 3000. The first
    // offset is inclusive and the last exclusive: the 9-byte raw block ends 9 past its start,
    // exactly where the next block begins.
    SaverBytes saver(3000);
    const auto zipped = saver.AddBlock(MakeZip({{"b.jpg", "BBBB"}, {"../up.jpg", "U"}, {"ro.jpg", "R", true}}));
    const auto raw = saver.AddBlock("RAW-BYTES");
    const auto ro = saver.AddBlock(MakeZip({{"ro.jpg", "R", true}}));
    // extraIndex goes in before [notzip], so its keys fall into [zippos]. It has to end with a
    // line end, or the [notzip] header would be glued to its last value.
    const std::string index = "[zippos]\nb.jpg_1=" + std::to_string(zipped.first) +
                              "\nb.jpg_2=" + std::to_string(zipped.second) +
                              "\nc.jpg_1=" + std::to_string(raw.first) + "\nc.jpg_2=" + std::to_string(raw.second) +
                              "\nro.jpg_1=" + std::to_string(ro.first) + "\nro.jpg_2=" + std::to_string(ro.second) +
                              "\n" + extraIndex + "[notzip]\nc.jpg=1\n";
    saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", index}}));
    programBytes_ = saver.Bytes();
    WriteProgram(saver);
    OpenPackage();
    SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  }
  std::string programBytes_;
};

// A [notzip] entry makes the block a plain copy: offsets 1000 to 1500 give 500 filler bytes. The
// same bytes also remain in a.jpg~.
TEST_F(EmbeddedFiles, RawBlockIsCopiedAsItStands) {
  Build("a.jpg_1=1000\na.jpg_2=1500\n[notzip]\na.jpg=1\n");
  ExtractEmbeddedFile("a.jpg", Work("a.jpg"), "");
  EXPECT_EQ(ReadBytes(Work("a.jpg")), std::string(500, 'P'));
  EXPECT_EQ(ReadBytes(Work("a.jpg~")), std::string(500, 'P'));
}

// ExtractListedFile changes its first argument to the extracted file's full path, so path has to
// be set again before a later call.
TEST_F(EmbeddedFiles, ZippedAndRawBlocksResolveAndComeBackAfterCleaning) {
  BuildWithBlocks();
  std::string path = "C:\\Photos\\b.jpg";
  EXPECT_TRUE(ExtractListedFile(path, "b.jpg"));
  EXPECT_EQ(path, Work("b.jpg"));
  EXPECT_EQ(ReadBytes(path), "BBBB");
  EXPECT_EQ(ReadBytes(Work("up.jpg")), "U");  // "../" inside a block lands flat as well

  path = "c.jpg";
  EXPECT_TRUE(ExtractListedFile(path, "c.jpg"));
  EXPECT_EQ(ReadBytes(path), "RAW-BYTES");

  // Removes the extracted copies, so the next call must go back to the block in the saver file and
  // cannot rely on having extracted it before.
  CleanTempFolders();
  EXPECT_FALSE(FileExists(Work("b.jpg")));
  path = "b.jpg";
  EXPECT_TRUE(ExtractListedFile(path, "b.jpg"));  // extracted again after another copy's clean-up
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

// UnzipArchive keeps the read-only mode, but ExtractListedFile gives the owner write permission
// back.
TEST_F(EmbeddedFiles, ReadOnlyEntryBecomesWritableAndDeletable) {
  BuildWithBlocks();
  std::string path = "ro.jpg";
  ASSERT_TRUE(ExtractListedFile(path, "ro.jpg"));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);
  CleanTempFolders();
  EXPECT_FALSE(FileExists(path));
}

// Zero, reversed, equal, negative, non-numeric and absent offsets all give false instead of an
// exception. A start of 0 is refused too, since the program image lies there.
TEST_F(EmbeddedFiles, OffsetsThatNameNoBlockWriteNothing) {
  const struct {
    const char* index;
  } cases[] = {
      {"a.jpg_1=0\na.jpg_2=1500\n"},  {"a.jpg_1=1000\na.jpg_2=0\n"},   {"a.jpg_1=1500\na.jpg_2=1000\n"},
      {"a.jpg_1=1000\na.jpg_2=1000\n"}, {"a.jpg_1=-5\na.jpg_2=10\n"},  {"a.jpg_1=x\na.jpg_2=1500\n"},
      {""},
  };
  for (const auto& c : cases) {
    // The raw mark matters: without it a wrongly accepted range could still fail as a bad zip, and
    // the test would pass for another reason.
    Build(std::string(c.index) + "[notzip]\na.jpg=1\n");
    std::string path = "a.jpg";
    EXPECT_FALSE(ExtractListedFile(path, "a.jpg")) << c.index;
    EXPECT_FALSE(FileExists(Work("a.jpg~"))) << c.index;
  }
  // A file already in the working folder is usable without the index.
  WriteBytes(Work("a.jpg"), "here");
  std::string path = "a.jpg";
  EXPECT_TRUE(ExtractListedFile(path, "a.jpg"));
}

// ExtractEmbeddedFile raises, while ExtractListedFile turns the same failure into false.
TEST_F(EmbeddedFiles, BlockRunningPastTheEndRaisesAndIsNotUsable) {
  Build("a.jpg_1=1000\na.jpg_2=99999999\n[notzip]\na.jpg=1\n");
  EXPECT_THROW(ExtractEmbeddedFile("a.jpg", Work("a.jpg"), ""), TPackageError);
  std::string path = "a.jpg";
  EXPECT_FALSE(ExtractListedFile(path, "a.jpg"));
  // A file already in the working folder counts as usable, so a partial copy under the final name
  // would be accepted by the next call.
  EXPECT_FALSE(FileExists(Work("a.jpg")));
}

// A block without a [notzip] entry is taken as a zip, and there is no fallback to a raw copy.
TEST_F(EmbeddedFiles, ZippedBlockThatIsNotAZipRaises) {
  Build("a.jpg_1=100\na.jpg_2=200\n");  // program bytes, not marked raw
  EXPECT_THROW(ExtractEmbeddedFile("a.jpg", Work("a.jpg"), ""), TPackageError);
  std::string path = "a.jpg";
  EXPECT_FALSE(ExtractListedFile(path, "a.jpg"));
}

TEST_F(EmbeddedFiles, TargetsOutsideTheWorkingFolderAreRefused) {
  Build("a.jpg_1=1000\na.jpg_2=1500\n[notzip]\na.jpg=1\n");
  // A target must lie directly in the working folder: even its own tmp subfolder is refused, as
  // are paths that leave it through "..".
  for (const std::string& target : {dir_.Folder() + "a.jpg", Work("../a.jpg"), Work("tmp/a.jpg"), Work("..")})
    EXPECT_THROW(ExtractEmbeddedFile("a.jpg", target, ""), TPackageError) << target;
  // The folder argument is checked separately, so a valid target does not make up for a folder
  // elsewhere.
  EXPECT_THROW(ExtractEmbeddedFile("a.jpg", Work("a.jpg"), SystemFolder), TPackageError);
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

TEST_F(EmbeddedFiles, ResourceEntriesAreReducedToBareNames) {
  // The index keys keep their full text, "../../" and "**" included, while the target name is
  // derived from them. The blocks are 100, 10 and 1 bytes long, so a size tells which entry was
  // used.
  Build("t1.jpg_1=1000\nt1.jpg_2=1100\n../../t2.jpg_1=1000\n../../t2.jpg_2=1010\n"
        "a**b.jpg_1=1000\na**b.jpg_2=1001\n[notzip]\nt1.jpg=1\n../../t2.jpg=1\na**b.jpg=1\n");
  ExtractResourceEntry("(Resource) t1.jpg");
  EXPECT_EQ(ReadBytes(Work("t1.jpg")).size(), 100u);
  ExtractResourceEntry("(External) ../../t2.jpg");
  EXPECT_EQ(ReadBytes(Work("t2.jpg")).size(), 10u);
  ExtractResourceEntry("(Resource) a**b.jpg");  // "**" stands for "=" in the file name, not in the key
  EXPECT_EQ(ReadBytes(Work("a=b.jpg")).size(), 1u);
  // A name that reduces to nothing raises here, unlike such entries inside an archive, which are
  // skipped.
  EXPECT_THROW(ExtractResourceEntry("(Resource) .."), TPackageError);
  EXPECT_THROW(ExtractResourceEntry("(Resource) dir/"), TPackageError);
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());

  PackagePresent = false;  // without a package nothing is extracted
  // The same name raised above; now a plain return is expected, so the package check comes before
  // the name check.
  ExtractResourceEntry("(Resource) ..");
}

TEST_F(EmbeddedFiles, DecoderLibraryIsOnlyLookedForInTheLibraryFolder) {
  BuildWithBlocks("MPEGDLL.DLL_1=1000\nMPEGDLL.DLL_2=1500\nlibmpegdll.so_1=1000\nlibmpegdll.so_2=1500\n");
  EXPECT_FALSE(PrepareDecoderLibrary());
  EXPECT_TRUE(std::filesystem::is_empty(SystemFolder));  // nothing from the package reaches it
  WriteBytes(SystemFolder + "libmpegdll.so", "ELF");
  EXPECT_TRUE(PrepareDecoderLibrary());
  EXPECT_EQ(ReadBytes(SystemFolder + "libmpegdll.so"), "ELF");
}

TEST_F(PackageReader, CleaningEmptiesBothFoldersAndKeepsSubFolders) {
  WriteBytes(Work("a.jpg"), "a");
  WriteBytes(Work("b~"), "b");
  WriteBytes(Work("tmp/c"), "c");
  // Files directly in the working folder and in tmp go, but other subfolders such as lock keep
  // their contents.
  std::filesystem::create_directories(Work("lock"));
  WriteBytes(Work("lock/qalendorscreensaverimage"), "");
  ::chmod(Work("a.jpg").c_str(), 0400);
  CleanTempFolders();
  EXPECT_FALSE(FileExists(Work("a.jpg")));
  EXPECT_FALSE(FileExists(Work("b~")));
  EXPECT_FALSE(FileExists(Work("tmp/c")));
  EXPECT_TRUE(std::filesystem::is_directory(Work("tmp")));
  EXPECT_TRUE(FileExists(Work("lock/qalendorscreensaverimage")));
  DeleteFilesIn(Work("missing/"));  // a missing folder is no error

  TempFolder.clear();
  CleanTempFolders();  // nothing to clean without a working folder
}

// InitFolders creates the Tarnix folder and its tmp inside XDG_RUNTIME_DIR, and fills in
// ProgramFile, which is cleared first to prove it.
TEST_F(PackageReader, InitFoldersMakesThePrivateWorkingFolder) {
  testing::EnvScope runtime("XDG_RUNTIME_DIR", dir_.Folder() + "run");
  std::filesystem::create_directory(dir_.Path() / "run");
  ProgramFile.clear();
  InitFolders();
  EXPECT_EQ(TempFolder, dir_.Folder() + "run/Tarnix/");
  EXPECT_TRUE(std::filesystem::is_directory(TempFolder + "tmp"));
  EXPECT_FALSE(ProgramFile.empty());

  // Someone else's symlink in its place: no working folder, nothing gets extracted.
  std::filesystem::remove_all(dir_.Path() / "run" / "Tarnix");
  // The link leads to a real folder of the same user, so a check that followed it would find
  // nothing odd. The link itself must be noticed, and nothing may be created through it.
  std::filesystem::create_directory_symlink(dir_.Path() / "lib", dir_.Path() / "run" / "Tarnix");
  InitFolders();
  EXPECT_TRUE(TempFolder.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "lib"));
}

// Takes what follows the last slash, backslash or colon. A rest of "." or ".." becomes empty,
// which callers have to treat as no usable name; blanks and "=" are kept.
TEST(SafeFileName, KeepsOnlyAUsableBareName) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a.jpg", "a.jpg"}, {"../a.jpg", "a.jpg"}, {"C:\\x\\a.jpg", "a.jpg"}, {"x:a.jpg", "a.jpg"},
               {"/etc/passwd", "passwd"}, {"..", ""}, {".", ""}, {"a/..", ""}, {"", ""}, {"dir/", ""},
               {"a b=c.jpg", "a b=c.jpg"}};
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tarnix

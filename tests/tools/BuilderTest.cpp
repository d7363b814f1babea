// The builder from its command line to a saver file, read back with the package reader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "package/PackageReader.h"
#include "tests/fixtures/PictureFixtures.h"
#include "package/PackageWriter.h"
#include "package/RunState.h"
#include "tools/builder/BuildOptions.h"
#include "tools/builder/BuildProgress.h"
#include "tools/builder/SaverBuilder.h"
#include "tools/builder/SettingsListing.h"
#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IniDocument.h"

namespace tarnix {
namespace {
namespace fs = std::filesystem;

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnix-builder-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* folder : {"work", "in", "in/pics", "in/more", "in/music", "in/empty", "out"})
      fs::create_directory(root_ / folder);
    fs::permissions(root_ / "work", fs::perms::owner_all, fs::perm_options::replace);
    Put("runtime", std::string(180000, 'R'));
    Jpeg("in/pics/b.jpg", kRed);
    Png("in/pics/a.bmp", kBlue, "bmp");
    Png("in/pics/[best] shot.png", kGreen, "png");
    Gif("in/pics/x=y.gif");
    Put("in/pics/notes.txt", "not a picture");
    Jpeg("in/more/b.jpg", kBlue);
    Put("in/music/tune.mp3", "mp3 bytes");
    Put("in/music/cover.jpg", "not music");
    Put("in/readme.md", "read me");
    fs::create_directory(root_ / "in/odd");
    Put("in/odd/a**b.jpg", "would come back as a=b.jpg");
    Put("in/start.ini", "[Set]\nImageInterval=7\n[Pictures]\nhttp://example.org/x.jpg=1\n");
    ResetRunState();
  }
  void TearDown() override {
    ResetRunState();
    fs::remove_all(root_);
  }

  void Put(const std::string& name, const std::string& bytes) { WriteFileAtomically(P(name), bytes); }
  void Jpeg(const std::string& name, TColor colour) { testing::WriteJpeg(P(name), Bitmap(48, 32, colour)); }
  void Png(const std::string& name, TColor colour, const char* format) {
    ASSERT_TRUE(testing::SaveWithRegistry(P(name), Bitmap(40, 30, colour), format));
  }
  void Gif(const std::string& name) {
    testing::GifSpec gif;
    gif.screenW = gif.width = 2;
    gif.screenH = gif.height = 2;
    gif.indices = {0, 1, 1, 0};
    gif.palette = {kRed, kBlue};
    testing::WriteGif(P(name), gif);
  }
  std::string Bytes(const std::string& name) { return ReadFileBytes(P(name)).value_or("<missing>"); }
  std::string P(const std::string& name) const { return (root_ / name).string(); }

  // Runs the builder as its command line would, its pictures checked on `threads` threads (0: as
  // many as it chooses); the result is what it printed, its warnings in warnings_.
  std::string Build(std::vector<std::string> args, unsigned threads = 0, const BuildFraction& fraction = {}) {
    args.insert(args.begin(), {"--runtime", P("runtime")});
    std::ostringstream log;
    warnings_.str("");
    BuildOptions options = ParseBuildArguments(args);
    options.checkThreads = threads;
    BuildSaver(options, log, warnings_, false, fraction);
    return log.str();
  }

  IniDocument& Open(const std::string& saver) {
    ResetRunState();
    ProgramFile = saver;
    TempFolder = P("work") + "/";
    OpenPackage();
    SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
    return *SettingsIni;
  }

  std::string Extracted(const std::string& key) {
    std::string name = KeyToFileName(key);
    ExtractEmbeddedFile(key, TempFolder + name, "");
    return ReadFileBytes(TempFolder + name).value_or("<missing>");
  }

  static constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
  fs::path root_;
  std::ostringstream warnings_;
};

TEST_F(BuilderTest, FoldersAndOptionsBecomeASaverTheReaderReads) {
  std::string log = Build({"-p", P("in/pics"), "--music", P("in/music"), "--readme", P("in/readme.md"),
                           "--settings", P("in/start.ini"), "--title", "Holiday",
                           "--set", "ImageSequence=0", "--caption", "a.bmp=Morning sea",
                           "--caption", "http://example.org/x.jpg=From the web",
                           "--effects", "[best] shot.png=5, 12,40", "--interval", "x**y.gif=9",
                           "--caption", "x=y.gif=a=b", "--effects", "x=y.gif=7,",
                           P("out/holiday.scr")});
  // Without a terminal only the summary; the text file is no picture and not looked at.
  EXPECT_EQ(log.rfind("wrote " + P("out/holiday.scr") + " (", 0), 0u) << log;
  EXPECT_EQ(log.find('\r'), std::string::npos) << log;
  EXPECT_EQ(warnings_.str(), "");

  IniDocument& settings = Open(P("out/holiday.scr"));
  EXPECT_EQ(settings.ReadString("Set", "ScrName", ""), "Holiday");
  EXPECT_EQ(settings.ReadInteger("Set", "ImageInterval", 0), 7);  // kept from the starting file
  EXPECT_EQ(settings.ReadInteger("Set", "ImageSequence", 1), 0);  // given, so kept
  EXPECT_EQ(settings.ReadInteger("Caption", "Position", 0), 3);     // captions given: shown
  EXPECT_EQ(settings.ReadInteger("Caption", "FontSize", 0), 14);    // readable on today's screens
  EXPECT_EQ(settings.ReadInteger("Caption", "CaptionOutline", 0), 1);
  // Folder files in natural order, pictures only; "=" written as "**"; the starting file's entries stay first.
  EXPECT_EQ(settings.ReadSection("Pictures"),
            (std::vector<std::string>{"http://example.org/x.jpg", "[best] shot.png", "a.bmp", "b.jpg",
                                      "x**y.gif"}));
  EXPECT_EQ(settings.ReadSection("Music"), std::vector<std::string>{"tune.mp3"});
  EXPECT_EQ(settings.ReadString("captions", "a.bmp", ""), "Morning sea");
  EXPECT_EQ(settings.ReadString("captions", "http://example.org/x.jpg", ""), "From the web");
  EXPECT_EQ(settings.ReadString("effects", "best shot.png", ""), "5,12,40,");
  EXPECT_EQ(settings.ReadInteger("intervals", "x**y.gif", 0), 9);
  // A name holding "=" is the longest part before an "=" that names a picture.
  EXPECT_EQ(settings.ReadString("captions", "x**y.gif", ""), "a=b");
  EXPECT_EQ(settings.ReadString("effects", "x**y.gif", ""), "7,");

  EXPECT_EQ(Extracted("[best] shot.png"), Bytes("in/pics/[best] shot.png"));
  EXPECT_EQ(Extracted("a.bmp"), Bytes("in/pics/a.bmp"));
  EXPECT_EQ(Extracted("b.jpg"), Bytes("in/pics/b.jpg"));
  EXPECT_EQ(Extracted("x**y.gif"), Bytes("in/pics/x=y.gif"));
  EXPECT_EQ(Extracted("tune.mp3"), "mp3 bytes");
  EXPECT_EQ(Extracted("readme.txt"), "read me");
  EXPECT_FALSE(settings.ValueExists("zippos", "notes.txt_1"));
}

// A linked folder is one entry naming the folder, whatever it holds; copied pictures mix with it,
// and a picture found in it may have its own caption by its file name.
TEST_F(BuilderTest, LinkedFoldersAreEntriesNotCopies) {
  fs::create_directories(root_ / "in/more/deeper");
  Put("in/more/deeper/sunset.jpg", "deep picture");
  const std::string log = Build({"-p", P("in/pics/b.jpg"), "--link", P("in/more"), "-l", P("in/pics") + "/",
                                 "--caption", "sunset.jpg=Evening", P("out/linked.scr")});
  EXPECT_NE(log.find("linked " + P("in/more") + "/ (2 pictures now"), std::string::npos) << log;
  EXPECT_NE(log.find("linked folders: 2"), std::string::npos) << log;
  IniDocument& settings = Open(P("out/linked.scr"));
  EXPECT_EQ(settings.ReadSection("Pictures"),
            (std::vector<std::string>{"b.jpg", P("in/more") + "/", P("in/pics") + "/"}));
  EXPECT_EQ(settings.ReadString("captions", "sunset.jpg", ""), "Evening");
  // Only the runtime and a settings archive: nothing of the linked pictures is copied.
  EXPECT_LT(fs::file_size(P("out/linked.scr")), fs::file_size(P("runtime")) + 2000);
}

TEST_F(BuilderTest, RawFilesAndAStandAloneShow) {
  Build({"--raw", "-q", "-p", P("in/pics/b.jpg"), "-f", P("in/pics/notes.txt"), P("out/Show.EXE")});
  IniDocument& settings = Open(P("out/Show.EXE"));
  EXPECT_TRUE(RunAsExe);
  EXPECT_TRUE(settings.ReadBool("notzip", "b.jpg", false));
  EXPECT_EQ(Extracted("notes.txt"), "not a picture");
  EXPECT_EQ(settings.ReadSection("Pictures"), std::vector<std::string>{"b.jpg"});
}

// The entries go beside the saver, name it by its absolute path and list it under its title, or
// its file name when it has none; nothing else is written.
TEST_F(BuilderTest, HackEntriesAreWrittenBesideTheSaver) {
  struct Case {
    std::vector<std::string> args;
    const char* name;
  };
  const std::vector<Case> cases = {{{"--title", "Ann's \"best\""}, "Ann's 'best'"},
                                   {{"--settings", P("in/start.ini")}, "my holiday"}};
  for (const Case& c : cases) {
    fs::remove_all(root_ / "out" / "my folder");
    fs::create_directory(root_ / "out" / "my folder");
    std::vector<std::string> args = {"--hack-entry", "-p", P("in/pics")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(P("out/my folder/my holiday.scr"));
    std::string log = Build(args);
    EXPECT_NE(log.find("wrote " + P("out/my folder/my holiday.xscreensaver") + " and " +
                       P("out/my folder/tarnix-my-holiday.desktop")),
              std::string::npos)
        << log;
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "out" / "my folder"))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"my holiday.scr", "my holiday.xscreensaver", "tarnix-my-holiday.desktop"}));
    EXPECT_EQ(ReadFileBytes(P("out/my folder/my holiday.xscreensaver")),
              "programs:\t\"" + std::string(c.name) + "\"  '" + P("out/my folder/my holiday.scr") + "' -root \\n\n");
    const std::string desktop = ReadFileBytes(P("out/my folder/tarnix-my-holiday.desktop")).value_or("");
    EXPECT_NE(desktop.find("\nExec=\"" + P("out/my folder/my holiday.scr") + "\" -root\n"), std::string::npos) << desktop;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 4);  // runtime, work, in, out
}

// Mistakes on the command line are usage errors (exit code 2), inputs that cannot be read are
// failures (exit code 1); both name the problem and write nothing.
TEST_F(BuilderTest, RefusalsNameTheProblemAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
    bool usage;
  };
  const std::vector<Case> cases = {
      {{"-p", P("in/missing.jpg"), P("out/s.scr")}, "missing input", false},
      {{"-p", P("in/pics"), "--settings", P("in/none.ini"), P("out/s.scr")}, "missing input", false},
      {{"-r", P("in/pics"), P("out/s.scr")}, "read-me", true},
      {{"-f", P("in/odd/a**b.jpg"), P("out/s.scr")}, "holding \"**\"", false},
      {{"--hack-entry", "-p", P("in/pics"), P("out/100%.scr")}, "holding \"%\"", false},
      {{"-m", P("in/pics"), P("out/s.scr")}, "no music files", true},
      {{"-p", P("in/pics"), P("out/s.zip")}, "must end in .scr", true},
      {{"-p", P("in/pics"), "--caption", "c.jpg=Text", P("out/s.scr")}, "no picture named \"c.jpg\"", true},
      {{"-p", P("in/pics"), "--caption", "b=jpg=Text", P("out/s.scr")}, "no picture named \"b\"", true},
      {{"--link", P("in/missing"), P("out/s.scr")}, "--link wants a folder: " + P("in/missing"), false},
      {{"--link", P("in/pics/b.jpg"), P("out/s.scr")}, "--link wants a folder", false},
      {{"-p", P("in/pics"), "--effects", "b.jpg=5,x,", P("out/s.scr")}, "not a style number", true},
      {{"-p", P("in/pics"), "--effects", "b.jpg=173", P("out/s.scr")}, "not a style number", true},
      {{"-p", P("in/pics"), "--interval", "b.jpg=0", P("out/s.scr")}, "not a number of seconds", true},
      {{"-p", P("in/pics"), "--settings-name", "a**b.ini", P("out/s.scr")}, "\"**\"", true},
      {{"-p", P("in/pics"), "--set", ";x=1", P("out/s.scr")}, "unknown settings key \";x\"", true},
      {{"-p", P("in/pics"), "--set", "FontSize=30", P("out/s.scr")}, "Caption.FontSize=30", true},
      {{"-p", P("in/odd/a**b.jpg"), P("out/s.scr")}, "no picture to show", true},
      {{"-p", P("in/odd"), P("out/s.scr")}, "no picture to show", true},
      {{"-p", P("in/empty"), P("out/s.scr")}, "no pictures in", true},
      {{"-p", P("in/empty"), "--no-recurse", P("out/s.scr")}, "without its sub-folders", true},
      {{"--title", "x", P("out/s.scr")}, "no picture to show", true},
      {{"--hack-entry", "-p", P("in/pics"), P("out/s.exe")}, "wants a screen saver (.scr)", true},
  };
  for (const Case& c : cases) {
    try {
      Build(c.args);
      ADD_FAILURE() << "built despite: " << c.says;
    } catch (const TBuildUsageError& error) {
      EXPECT_TRUE(c.usage) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    } catch (const std::exception& error) {
      EXPECT_FALSE(c.usage) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_empty(root_ / "out")) << c.says;
  }
  std::ostringstream ignored;
  EXPECT_THROW(BuildSaver(ParseBuildArguments({"--runtime", P("nothing"), "-p", P("in/pics"), P("out/s.scr")}), ignored, ignored),
               TPackageWriteError);
  EXPECT_TRUE(fs::is_empty(root_ / "out"));
}

// What a person building a saver expects unless the starting file or --set says otherwise:
// given captions are shown at the bottom of the screen, every picture comes once before repeats.
TEST_F(BuilderTest, CaptionsShowAndPicturesComeOnceUnlessSettingsSayOtherwise) {
  struct Case {
    std::vector<std::string> args;
    int position;  // -1: not written
    int sequence;
  };
  Put("in/zero.ini", "[Caption]\nPosition=0\n[Set]\nImageSequence=1\n");
  const std::vector<Case> cases = {
      {{}, -1, 2},
      {{"--caption", "b.jpg=Sea"}, 3, 2},
      {{"--caption", "b.jpg=Sea", "--set", "caption.position=4", "--set", "ImageSequence=0"}, 4, 0},
      {{"--caption", "b.jpg=Sea", "--settings", P("in/zero.ini")}, 0, 1},
      {{"--set", "Caption.CaptionSource=1"}, 3, 2},
      {{"--set", "Caption.CaptionSource=2", "--set", "Caption.Position=5"}, 5, 2},
      {{"--set", "Caption.CaptionSource=0"}, -1, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-q", "-p", P("in/pics/b.jpg")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(P("out/s.scr"));
    Build(args);
    IniDocument& settings = Open(P("out/s.scr"));
    EXPECT_EQ(settings.ValueExists("Caption", "Position") ? settings.ReadInteger("Caption", "Position", -2) : -1,
              c.position);
    EXPECT_EQ(settings.ReadInteger("Set", "ImageSequence", -1), c.sequence);
  }
}

// A tree of folders: sub-folders in natural order, hidden names and a link back up skipped, names
// taken twice stored as name~2.ext and listed, files that cannot be shown left out with a line
// each, and --caption taking the stored name or the path inside the folder given.
TEST_F(BuilderTest, PictureFoldersAreWalkedCheckedAndNamedApart) {
  for (const char* folder : {"tree", "tree/a", "tree/b10", "tree/b9", "tree/.hidden"}) fs::create_directory(root_ / folder);
  Jpeg("tree/2560x1600.jpg", kRed);
  Jpeg("tree/a/2560x1600.jpg", kGreen);
  Jpeg("tree/b9/2560x1600.JPG", kBlue);
  Jpeg("tree/b10/img.jpg", kBlue);
  Jpeg("tree/.hidden/secret.jpg", kRed);
  Jpeg("tree/.dot.jpg", kRed);
  Put("tree/b9/drawing.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='red'/></svg>");
  fs::create_directory_symlink(root_ / "tree", root_ / "tree/a/loop");
  Put("tree/text.jpg", "just text");
  Jpeg("tree/cut.jpg", kGreen);
  testing::Truncate(P("tree/cut.jpg"), 0.6);
  Bitmap noise(64, 64, 0);
  uint32_t seed = 1;
  for (int32_t y = 0; y < noise.Height(); ++y)
    for (int32_t x = 0; x < noise.Width() * 3; ++x) noise.Row(y)[x] = uint8_t((seed = seed * 1103515245 + 12345) >> 24);
  testing::WriteJpeg(P("tree/damaged.jpg"), noise);
  std::string damaged = Bytes("tree/damaged.jpg");
  // Overwrites bytes well inside the coded data.
  for (size_t i = damaged.size() * 7 / 10, n = 0; n < 16; ++i, ++n) damaged[i] = char(n * 37 + 11);
  Put("tree/damaged.jpg", damaged);

  const std::string log = Build({"-p", P("tree"), "--caption", "a/2560x1600.jpg=Green", "--caption",
                                 "2560x1600~3.JPG=Blue", "--caption", "text.jpg=Never", P("out/s.scr")});
  IniDocument& settings = Open(P("out/s.scr"));
  EXPECT_EQ(settings.ReadSection("Pictures"),
            (std::vector<std::string>{"2560x1600.jpg", "2560x1600~2.jpg", "2560x1600~3.JPG", "drawing.svg", "img.jpg"}));
  EXPECT_EQ(Extracted("2560x1600~2.jpg"), Bytes("tree/a/2560x1600.jpg"));
  EXPECT_EQ(settings.ReadString("captions", "2560x1600~2.jpg", ""), "Green");
  EXPECT_EQ(settings.ReadString("captions", "2560x1600~3.JPG", ""), "Blue");
  EXPECT_NE(log.find("a/2560x1600.jpg is stored as 2560x1600~2.jpg\n"), std::string::npos) << log;
  EXPECT_NE(log.find("b9/2560x1600.JPG is stored as 2560x1600~3.JPG\n"), std::string::npos) << log;
  const std::string warnings = warnings_.str();
  for (const char* name : {"text.jpg: ", "cut.jpg: ", "damaged.jpg: ", "\"text.jpg\" not written"})
    EXPECT_NE(warnings.find(name), std::string::npos) << name << " in:\n" << warnings;
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 4) << warnings;

  // The top folder only; -q silences the summary and the renames, not what is left out.
  fs::remove(P("out/s.scr"));
  EXPECT_EQ(Build({"-q", "--no-recurse", "-p", P("tree"), P("out/s.scr")}), "");
  EXPECT_NE(warnings_.str().find("damaged.jpg"), std::string::npos);
  EXPECT_EQ(Open(P("out/s.scr")).ReadSection("Pictures"), std::vector<std::string>{"2560x1600.jpg"});
}

// Pictures are decoded on several threads, yet the saver, the names given to pictures of the same
// name and every line come out as with one thread, in the order the pictures were found.
class ManyPicturesTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    for (const char* folder : {"many", "many/a", "many/b", "many/c"}) fs::create_directory(root_ / folder);
    // A large noisy photograph first, which ends after those found later when several threads decode.
    Bitmap noise(1600, 1200, 0);
    uint32_t seed = 7;
    for (int32_t y = 0; y < noise.Height(); ++y)
      for (int32_t x = 0; x < noise.Width() * 3; ++x) noise.Row(y)[x] = uint8_t((seed = seed * 1103515245 + 12345) >> 24);
    testing::WriteJpeg(P("many/a/0 big.jpg"), noise);
    const TColor colours[] = {kRed, kGreen, kBlue};
    for (int folder = 0; folder < 3; ++folder)
      for (int i = 0; i < 12; ++i)
        Jpeg("many/" + std::string(1, char('a' + folder)) + "/p" + std::to_string(i) + ".jpg", colours[(folder + i) % 3]);
    Put("many/a/p5.jpg", "just text");
    Put("many/b/p2.jpg", "not a picture either");
    Jpeg("many/b/cut.jpg", kGreen);
    testing::Truncate(P("many/b/cut.jpg"), 0.5);
    Jpeg("many/c/;note.jpg", kRed);  // a name the saver's settings cannot hold
    Png("many/c/shot.png", kBlue, "png");
    Gif("many/c/p7.gif");
  }

  // The saver as the reader reads it: its zip blocks carry the time they were written, so two
  // builds differ there whatever they hold. The settings text keeps the index of blocks, where
  // each one is.
  struct Outcome {
    std::string settings;
    std::map<std::string, std::string> files;
    std::string log, warnings;
  };
  Outcome BuildWith(unsigned threads) {
    const std::string out = P("out/many.scr");
    fs::remove(out);
    Outcome outcome;
    outcome.log = Build({"-p", P("many"), "--caption", "b/p3.jpg=Three", "--caption", "a/p5.jpg=Never", out}, threads);
    outcome.log.erase(outcome.log.rfind("wrote "));  // the summary holds the time taken
    outcome.warnings = warnings_.str();
    IniDocument& settings = Open(out);
    outcome.settings = settings.SaveToText();
    for (const std::string& key : settings.ReadSection("Pictures")) outcome.files[key] = Extracted(key);
    return outcome;
  }
};

TEST_F(ManyPicturesTest, TheSameSaverAndLinesWhateverTheThreads) {
  const Outcome one = BuildWith(1);
  EXPECT_NE(one.log.find("b/p3.jpg is stored as p3~2.jpg\n"), std::string::npos) << one.log;
  for (const char* line : {"many/a/p5.jpg: ", "many/b/cut.jpg: ", "many/b/p2.jpg: ", "many/c/;note.jpg: a file name",
                           "\"a/p5.jpg\" not written"})
    EXPECT_NE(one.warnings.find(line), std::string::npos) << line << " in:\n" << one.warnings;
  for (unsigned threads : {2u, 5u, 8u}) {
    const Outcome many = BuildWith(threads);
    EXPECT_EQ(many.settings, one.settings) << threads << " threads";
    EXPECT_TRUE(many.files == one.files) << threads << " threads";
    EXPECT_EQ(many.log, one.log) << threads << " threads";
    EXPECT_EQ(many.warnings, one.warnings) << threads << " threads";
  }
  EXPECT_NE(one.settings.find("\n[captions]\np3~2.jpg=Three\n"), std::string::npos) << one.settings;
  EXPECT_EQ(one.files.at("p3~2.jpg"), Bytes("many/b/p3.jpg"));
  EXPECT_EQ(one.files.size(), 37u);  // of 41 found, 3 cannot be shown and 1 cannot be stored
}

// The fraction rises to the end on the thread that called the builder, and a caller that gives up
// there (the maker's preview does) ends the build without writing anything.
TEST_F(ManyPicturesTest, TheFractionRisesOnTheCallingThreadAndMayGiveUp) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<double> heard;
  bool otherThread = false;
  Build({"-q", "-p", P("many"), P("out/many.scr")}, 6, [&](double done) {
    otherThread |= std::this_thread::get_id() != caller;
    heard.push_back(done);
  });
  EXPECT_FALSE(otherThread);
  ASSERT_GT(heard.size(), 40u);  // at least one for each picture checked
  EXPECT_EQ(heard.front(), 0);
  EXPECT_EQ(heard.back(), 1);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));

  fs::remove(P("out/many.scr"));
  int calls = 0;
  EXPECT_THROW(Build({"-q", "-p", P("many"), P("out/many.scr")}, 6,
                     [&](double) {
                       if (++calls == 3) throw std::runtime_error("given up");
                     }),
               std::runtime_error);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(fs::exists(P("out/many.scr")));
}

TEST_F(BuilderTest, ASaverWithoutPicturesOnlyWhenAllowed) {
  Build({"-q", "--allow-empty", "-m", P("in/music"), P("out/tune.scr")});
  IniDocument& settings = Open(P("out/tune.scr"));
  EXPECT_TRUE(settings.ReadSection("Pictures").empty());
  EXPECT_EQ(settings.ReadSection("Music"), std::vector<std::string>{"tune.mp3"});
}

// On a terminal one line redrawn in place, at most ten times a second and always at a step's end.
TEST(BuildProgressTest, OneLineInPlaceOnATerminalOnly) {
  double now = 100;
  std::ostringstream terminal, file;
  BuildProgress onTerminal(terminal, true, [&] { return now; });
  BuildProgress toFile(file, false, [&] { return now; });
  now = 102;
  for (BuildProgress* progress : {&onTerminal, &toFile}) {
    progress->Update("writing", 1, 4, 3000000);
    progress->Update("writing", 2, 4, 4000000);  // too soon: not drawn
  }
  now = 104;
  for (BuildProgress* progress : {&onTerminal, &toFile}) {
    progress->Update("writing", 4, 4, 8000000);
    progress->Clear();
  }
  EXPECT_EQ(terminal.str(),
            "\rwriting 1/4 files, 3.0 MB, 1.5 MB/s\x1b[K\rwriting 4/4 files, 8.0 MB, 2.0 MB/s\x1b[K\r\x1b[K");
  EXPECT_EQ(file.str(), "");
  EXPECT_DOUBLE_EQ(onTerminal.Elapsed(), 4);
}

TEST(SettingsListingTest, EveryKeyWithItsSectionTypeAndDefault) {
  const std::string listing = SettingsListing(), page = SettingsManPage();
  for (const SettingKey& key : SettingKeys()) {
    EXPECT_NE(listing.find(std::string("\n") + key.section + "." + key.name + " = "), std::string::npos) << key.name;
    EXPECT_NE(page.find("\n.B " + std::string(key.name) + "\n"), std::string::npos) << key.name;
  }
  EXPECT_NE(listing.find("\nCaption.Position = 0  (byte, 0 to 5)\n    caption placement:"), std::string::npos);
  EXPECT_NE(listing.find("\nSet.ImageInterval = 3  (integer, 0 or more)\n"), std::string::npos);
}

TEST(BuildArgumentsTest, CommandLineMistakesAreUsageErrors) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--pictures"}, {"--hack-entry"}, {"--bogus", "x.scr"}, {"a.scr", "b.scr"}, {"--caption", "noequals", "x.scr"}})
    EXPECT_THROW(ParseBuildArguments(args), TBuildUsageError);
  EXPECT_TRUE(ParseBuildArguments({"--help"}).help);
  BuildOptions options = ParseBuildArguments({"-t", "T", "--set", "scrname=b=c", "x.scr"});
  EXPECT_EQ(options.outputPath, "x.scr");
  ASSERT_EQ(options.setKeys.size(), 1u);
  EXPECT_STREQ(options.setKeys[0].key->name, "ScrName");
  EXPECT_EQ(options.setKeys[0].value, "b=c");
}

}  // namespace
}  // namespace tarnix

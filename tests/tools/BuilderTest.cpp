// The builder from its command line to a saver file, read back with the package reader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "package/PackageReader.h"
#include "package/PackageWriter.h"
#include "package/RunState.h"
#include "tools/builder/BuildOptions.h"
#include "tools/builder/SaverBuilder.h"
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
    for (const char* folder : {"work", "in", "in/pics", "in/more", "in/music", "out"})
      fs::create_directory(root_ / folder);
    fs::permissions(root_ / "work", fs::perms::owner_all, fs::perm_options::replace);
    Put("runtime", std::string(180000, 'R'));
    Put("in/pics/b.jpg", "picture b");
    Put("in/pics/a.webp", "picture a");
    Put("in/pics/[best] shot.png", "best shot");
    Put("in/pics/x=y.gif", "equals");
    Put("in/pics/notes.txt", "not a picture");
    Put("in/more/b.jpg", "another b");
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
  std::string P(const std::string& name) const { return (root_ / name).string(); }

  // Runs the builder as its command line would; the result is what it printed.
  std::string Build(std::vector<std::string> args) {
    args.insert(args.begin(), {"--runtime", P("runtime")});
    std::ostringstream log;
    BuildSaver(ParseBuildArguments(args), log);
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

  fs::path root_;
};

TEST_F(BuilderTest, FoldersAndOptionsBecomeASaverTheReaderReads) {
  std::string log = Build({"-p", P("in/pics"), "--music", P("in/music"), "--readme", P("in/readme.md"),
                           "--settings", P("in/start.ini"), "--title", "Holiday",
                           "--set", "ImageSequence=0", "--caption", "a.webp=Morning sea",
                           "--caption", "http://example.org/x.jpg=From the web",
                           "--effects", "[best] shot.png=5, 12,40", "--interval", "x**y.gif=9",
                           P("out/holiday.scr")});
  EXPECT_NE(log.find("[1/6] [best] shot.png"), std::string::npos) << log;
  EXPECT_NE(log.find("wrote " + P("out/holiday.scr")), std::string::npos) << log;

  IniDocument& settings = Open(P("out/holiday.scr"));
  EXPECT_EQ(settings.ReadString("Set", "ScrName", ""), "Holiday");
  EXPECT_EQ(settings.ReadInteger("Set", "ImageInterval", 0), 7);  // kept from the starting file
  EXPECT_EQ(settings.ReadInteger("Set", "ImageSequence", 1), 0);
  // Folder files by name, pictures only; "=" written as "**"; the starting file's entries stay first.
  EXPECT_EQ(settings.ReadSection("Pictures"),
            (std::vector<std::string>{"http://example.org/x.jpg", "[best] shot.png", "a.webp", "b.jpg",
                                      "x**y.gif"}));
  EXPECT_EQ(settings.ReadSection("Music"), std::vector<std::string>{"tune.mp3"});
  EXPECT_EQ(settings.ReadString("captions", "a.webp", ""), "Morning sea");
  EXPECT_EQ(settings.ReadString("captions", "http://example.org/x.jpg", ""), "From the web");
  EXPECT_EQ(settings.ReadString("effects", "best shot.png", ""), "5,12,40,");
  EXPECT_EQ(settings.ReadInteger("intervals", "x**y.gif", 0), 9);

  EXPECT_EQ(Extracted("[best] shot.png"), "best shot");
  EXPECT_EQ(Extracted("a.webp"), "picture a");
  EXPECT_EQ(Extracted("b.jpg"), "picture b");
  EXPECT_EQ(Extracted("x**y.gif"), "equals");
  EXPECT_EQ(Extracted("tune.mp3"), "mp3 bytes");
  EXPECT_EQ(Extracted("readme.txt"), "read me");
  EXPECT_FALSE(settings.ValueExists("zippos", "notes.txt_1"));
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
                       P("out/my folder/tarnix-my holiday.desktop")),
              std::string::npos)
        << log;
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "out" / "my folder"))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"my holiday.scr", "my holiday.xscreensaver", "tarnix-my holiday.desktop"}));
    EXPECT_EQ(ReadFileBytes(P("out/my folder/my holiday.xscreensaver")),
              "programs:\t\"" + std::string(c.name) + "\"  '" + P("out/my folder/my holiday.scr") + "' -root \\n\n");
    const std::string desktop = ReadFileBytes(P("out/my folder/tarnix-my holiday.desktop")).value_or("");
    EXPECT_NE(desktop.find("\nExec=\"" + P("out/my folder/my holiday.scr") + "\" -root\n"), std::string::npos) << desktop;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 4);  // runtime, work, in, out
}

TEST_F(BuilderTest, RefusalsNameTheProblemAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"-p", P("in/missing.jpg"), P("out/s.scr")}, "missing input"},
      {{"-m", P("in/pics"), P("out/s.scr")}, "no music files"},
      {{"-p", P("in/pics"), "-p", P("in/more"), P("out/s.scr")}, "two files named \"b.jpg\""},
      {{"-p", P("in/pics"), P("out/s.zip")}, "must end in .scr"},
      {{"-p", P("in/pics"), "--caption", "c.jpg=Text", P("out/s.scr")}, "no picture named \"c.jpg\""},
      {{"-p", P("in/pics"), "--effects", "b.jpg=5,x,", P("out/s.scr")}, "not a style number"},
      {{"-p", P("in/pics"), "--effects", "b.jpg=173", P("out/s.scr")}, "not a style number"},
      {{"-p", P("in/pics"), "--interval", "b.jpg=0", P("out/s.scr")}, "not a number of seconds"},
      {{"-p", P("in/pics"), "--settings-name", "a**b.ini", P("out/s.scr")}, "\"**\""},
      {{"-p", P("in/pics"), "--settings", P("in/none.ini"), P("out/s.scr")}, "missing input"},
      {{"-p", P("in/pics"), "--set", ";x=1", P("out/s.scr")}, "unknown settings key \";x\""},
      {{"-r", P("in/pics"), P("out/s.scr")}, "read-me"},
      {{"-p", P("in/odd/a**b.jpg"), P("out/s.scr")}, "holding \"**\""},
      {{"-p", P("in/odd"), P("out/s.scr")}, "holding \"**\""},
      {{"-f", P("in/odd/a**b.jpg"), P("out/s.scr")}, "holding \"**\""},
      {{"--hack-entry", "-p", P("in/pics"), P("out/s.exe")}, "wants a screen saver (.scr)"},
      {{"--hack-entry", "-p", P("in/pics"), P("out/100%.scr")}, "holding \"%\""},
  };
  for (const Case& c : cases) {
    try {
      Build(c.args);
      ADD_FAILURE() << "built despite: " << c.says;
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_empty(root_ / "out")) << c.says;
  }
  EXPECT_THROW(BuildSaver(ParseBuildArguments({"--runtime", P("nothing"), P("out/s.scr")}), std::cout),
               TPackageWriteError);
  EXPECT_TRUE(fs::is_empty(root_ / "out"));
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

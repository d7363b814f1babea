/*
 * Builds media lists from settings text and resolves their entries to files or addresses, both
 * with a package and without one. The fixture gives a test either settings read from memory, or a
 * program file with three blocks that is written, opened and read back, so that its settings index
 * real blocks. With a package an entry is reduced to its bare name and unpacked into the working
 * folder; without one a bare name is looked for in a fixed order of folders. Shuffling and
 * unscrambling are checked separately.
 */
#include "package/MediaLists.h"

#include "package/PackageReader.h"
#include "package/RunState.h"
#include "platform/FileRoutines.h"
#include "tests/package/PackageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tarnix {
namespace {

using testing::MakeZip;
using testing::ReadBytes;
using testing::SaverBytes;
using testing::WriteBytes;

class MediaLists : public testing::PackageTest {
 protected:
  void Settings(const std::string& text) {
    SettingsIni = std::make_unique<IniDocument>();
    SettingsIni->LoadFromText(text);
  }
  // A saver file whose blocks hold sea.jpg (zipped), a=b.jpg and t1.jpg (raw), indexed by the given keys.
  void Package(const std::string& lists) {
    SaverBytes saver(1000);
    const auto sea = saver.AddBlock(MakeZip({{"sea.jpg", "SEA"}}));
    const auto ab = saver.AddBlock("AB");
    const auto t1 = saver.AddBlock("T1");
    auto range = [](const std::string& key, std::pair<int64_t, int64_t> r) {
      return key + "_1=" + std::to_string(r.first) + "\n" + key + "_2=" + std::to_string(r.second) + "\n";
    };
    // An equals sign would end the key in an INI line, so a=b.jpg is indexed as a**b.jpg. The
    // section [notzip] names the two blocks that were added raw.
    const std::string ini = lists + "[zippos]\n" + range("sea.jpg", sea) + range("a**b.jpg", ab) +
                            range("t1.jpg", t1) + "[notzip]\na**b.jpg=1\nt1.jpg=1\n";
    saver.AddTrailer("Setting.ini", MakeZip({{"Setting.ini", ini}}));
    WriteProgram(saver);
    OpenPackage();
    SettingsIni = std::make_unique<IniDocument>(SettingsFilePath);
  }
};

TEST_F(MediaLists, ListsKeepEnabledEntriesInFileOrder) {
  Settings("[Pictures]\na.jpg=1\nb.jpg=0\nc.jpg=\nd.jpg=abc\na.jpg=1\n[Music]\nx.mp3=1\n");
  // The old entry shows that the list is emptied first. Of the values tried, 0 alone switches an
  // entry off: 1, nothing and abc keep it, and the repeated a.jpg is listed twice.
  TStringList list{"stale"};
  BuildMediaList("Pictures", list);
  EXPECT_EQ(list, (TStringList{"a.jpg", "c.jpg", "d.jpg", "a.jpg"}));
  BuildMediaList("music", list);
  EXPECT_EQ(list, (TStringList{"x.mp3"}));
  BuildMediaList("Web", list);
  EXPECT_TRUE(list.empty());
}

TEST_F(MediaLists, ResourceEntriesAreUnpackedAndNotListed) {
  Package("[Pictures]\n(Resource) t1.jpg=1\nsea.jpg=1\n(External) sea.jpg=0\n");
  TStringList list;
  BuildMediaList("Pictures", list);
  EXPECT_EQ(list, (TStringList{"sea.jpg"}));
  EXPECT_EQ(ReadBytes(Work("t1.jpg")), "T1");
  EXPECT_FALSE(FileExists(Work("sea.jpg")));  // the disabled entry was not extracted
}

TEST_F(MediaLists, FailingResourceEntryEscapesListBuilding) {
  // The name .. cannot be a file to unpack, and the error passes through BuildMediaList to the
  // caller instead of the entry being skipped.
  Package("[Pictures]\n(Resource) ..=1\n");
  TStringList list;
  EXPECT_THROW(BuildMediaList("Pictures", list), TPackageError);
}

TEST_F(MediaLists, ShuffleKeepsTheEntriesAndFollowsTheSequenceSetting) {
  const TStringList five{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"};
  SaverSetting.PictureList = five;
  SaverSetting.WebList = five;
  // A sequence of 1 keeps the order and 2 shuffles; a shuffle may by chance give the old order, so
  // just the set of entries is compared.
  SaverSetting.ImageSequence = 1;
  SaverSetting.WebSequence = 2;
  ShuffleLists();
  EXPECT_EQ(SaverSetting.PictureList, five);
  EXPECT_TRUE(std::is_permutation(SaverSetting.WebList.begin(), SaverSetting.WebList.end(), five.begin(), five.end()));

  // Over many shuffles every entry reaches the first place.
  std::set<std::string> firsts;
  // If the entries are equally likely to come first, the chance that one of the five is absent
  // after 200 rounds is about 5 times 0.8 to the power 200, far too small to fail by accident.
  for (int i = 0; i < 200; ++i) {
    TStringList list = five;
    ShuffleList(list);
    ASSERT_TRUE(std::is_permutation(list.begin(), list.end(), five.begin(), five.end()));
    firsts.insert(list.front());
  }
  EXPECT_EQ(firsts.size(), five.size());
  TStringList empty;
  ShuffleList(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(MediaLists, AddressesFoldersAndMarkedEntries) {
  std::filesystem::create_directories(dir_.Path() / "pics");
  WriteBytes(dir_.Path() / "pics" / "x.jpg", "x");
  const std::string pics = dir_.Folder() + "pics/";
  const struct {
    std::string entry;
    bool usable;
    std::string after;
  } cases[] = {
      {"", false, ""},
      {"http://example.org/a.jpg", true, "http://example.org/a.jpg"},
      {"(URL) https://x/?q**1", true, "https://x/?q=1"},
      {pics, true, pics},
      {"(Favorites) " + pics, true, pics},
      {"(Favorites) " + pics + "nope/", false, pics + "nope/"},
      {"(URL) " + pics + "x.jpg", true, pics + "x.jpg"},
      {"(URL) " + pics + "y.jpg", false, pics + "y.jpg"},
      {"(File) " + pics + "x.jpg", true, pics + "x.jpg"},
      {"(Resource) " + pics + "x.jpg", true, "(Resource) " + pics + "x.jpg"},
      {"(External) " + pics + "y.jpg", false, "(External) " + pics + "y.jpg"},
  };
  for (const auto& c : cases) {
    // ResolveMediaPath may rewrite its argument even when it returns false, so a copy is passed
    // and both results are compared. Marks such as (URL) are removed and ** becomes =, while
    // (Resource) and (External) stay in the text although the path behind them is checked.
    std::string entry = c.entry;
    EXPECT_EQ(ResolveMediaPath(entry), c.usable) << c.entry;
    EXPECT_EQ(entry, c.after) << c.entry;
  }
}

TEST_F(MediaLists, WithAPackageEntriesComeFromTheWorkingFolder) {
  Package("");
  std::string entry = "C:\\Photos\\sea.jpg";
  EXPECT_TRUE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, Work("sea.jpg"));
  EXPECT_EQ(ReadBytes(entry), "SEA");

  entry = "a**b.jpg";  // the file a=b.jpg, indexed as a**b.jpg
  EXPECT_TRUE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, Work("a=b.jpg"));
  EXPECT_EQ(ReadBytes(entry), "AB");

  entry = "(File) /elsewhere/sea.jpg";
  EXPECT_TRUE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, Work("sea.jpg"));

  // The first name is in no block; the other two end in .. and ., which leaves no file name to
  // look up.
  for (const char* unusable : {"missing.jpg", "../../sea.jpg/..", "x/."}) {
    entry = unusable;
    EXPECT_FALSE(ResolveMediaPath(entry)) << unusable;
  }
  entry = "../../sea.jpg";  // only the bare name counts, inside the working folder
  EXPECT_TRUE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, Work("sea.jpg"));
  EXPECT_TRUE(FilesOutsideTheWorkingFolder().empty());
}

TEST_F(MediaLists, WithoutAPackageEntriesAreLookedForOnDiskInOrder) {
  BuilderFolder = dir_.Folder() + "builder/";
  ExeFolder = dir_.Folder() + "bin/";
  std::filesystem::create_directories(dir_.Path() / "builder" / "sample");
  std::filesystem::create_directories(dir_.Path() / "bin" / "sample");
  const std::string places[] = {ExeFolder + "sample/beach.jpg", BuilderFolder + "beach.jpg",
                                BuilderFolder + "sample/beach.jpg", ExeFolder + "beach.jpg"};
  for (const auto& place : places) WriteBytes(place, "b");
  // Every place holds the file at first, and each round removes the one just found, so the next
  // round has to find the next in order.
  for (const auto& place : places) {
    std::string entry = "beach.jpg";
    EXPECT_TRUE(ResolveMediaPath(entry));
    EXPECT_EQ(entry, place);
    std::filesystem::remove(place);
  }
  std::string entry = "beach.jpg";
  EXPECT_FALSE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, ExeFolder + "sample/beach.jpg");  // the form of the first try

  WriteBytes(BuilderFolder + "sea.jpg", "s");
  entry = "C:\\Photos\\sea.jpg";  // a Windows path is found by its bare name
  EXPECT_TRUE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, BuilderFolder + "sea.jpg");
  entry = BuilderFolder + "sea.jpg";  // an absolute path is taken as it stands
  EXPECT_TRUE(ResolveMediaPath(entry));
  EXPECT_EQ(entry, BuilderFolder + "sea.jpg");
}

TEST_F(MediaLists, UnscrambleComplementsEveryByte) {
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once.
  const std::string plain("\x00\x01\x7f\x80\xff jpeg", 10);
  std::string scrambled = plain;
  // Complementing twice gives the first value back (0x01 becomes 0xFE and then 0x01), so the same
  // operation scrambles and unscrambles.
  for (char& c : scrambled) c = char(~c);
  WriteBytes(dir_.Path() / "s.jpg", scrambled);
  UnscrambleToFile(dir_.Folder() + "s.jpg", dir_.Folder() + "t.jpg");
  EXPECT_EQ(ReadBytes(dir_.Path() / "t.jpg"), plain);

  // A source that cannot be read leaves no copy behind, so a caller does not find an empty file
  // under the new name.
  EXPECT_THROW(UnscrambleToFile(dir_.Folder() + "missing.jpg", dir_.Folder() + "u.jpg"), TPackageError);
  EXPECT_FALSE(FileExists(dir_.Folder() + "u.jpg"));
  EXPECT_THROW(UnscrambleToFile(dir_.Folder() + "s.jpg", dir_.Folder() + "no/such/folder.jpg"), TPackageError);

  // A link planted where the copy goes is replaced, not followed: its target stays as it was.
  WriteBytes(dir_.Path() / "victim", "keep me");
  std::filesystem::create_symlink(dir_.Path() / "victim", dir_.Path() / "planted.jpg");
  UnscrambleToFile(dir_.Folder() + "s.jpg", dir_.Folder() + "planted.jpg");
  EXPECT_EQ(ReadBytes(dir_.Path() / "victim"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_.Path() / "planted.jpg"));
  EXPECT_EQ(ReadBytes(dir_.Path() / "planted.jpg"), plain);
}

}  // namespace
}  // namespace tarnix

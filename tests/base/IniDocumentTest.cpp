/*
 * Fixes how INI text is parsed, changed and written back. Most cases load text in memory, query or
 * edit it by section and key, and compare the complete saved text. Others go through a scratch
 * file, since byte-for-byte preservation and write errors show only there. Edits stay in memory
 * until UpdateFile is called.
 */
#include "toolkit/base/IniDocument.h"

#include "tests/base/ScratchFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace tarnix {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(IniDocument, TakesLinesAsTheyStand) {
  IniDocument ini;
  ini.LoadFromText(
      "orphan=dropped\n"
      "[Set]\n"
      "; a comment=1\n"
      "\n"
      "ImageInterval=7\n"
      " Padded = x \n"
      "Url=http://a/?b=c=d\n"
      "Empty=\n"
      "NoEquals\n");
  // A key that stands before the first section header belongs to no section and is dropped.
  EXPECT_FALSE(ini.ValueExists("Set", "orphan"));
  EXPECT_FALSE(ini.ValueExists("Set", "; a comment"));
  EXPECT_EQ(ini.ReadInteger("Set", "ImageInterval", 3), 7);
  EXPECT_EQ(ini.ReadString("Set", " Padded ", "-"), " x ");  // no trimming of names or values
  EXPECT_FALSE(ini.ValueExists("Set", "Padded"));
  EXPECT_EQ(ini.ReadString("Set", "Url", ""), "http://a/?b=c=d");  // after the first "="
  // A key with an empty value exists, so the default is not used.
  EXPECT_EQ(ini.ReadString("Set", "Empty", "def"), "");
  EXPECT_FALSE(ini.ValueExists("Set", "NoEquals"));
  // Keys are listed in file order, with comments, blank lines and lines without "=" left out.
  EXPECT_EQ(ini.ReadSection("Set"), (std::vector<std::string>{"ImageInterval", " Padded ", "Url", "Empty"}));
}

TEST(IniDocument, NamesCompareWithoutCase) {
  IniDocument ini;
  ini.LoadFromText("[set]\nuseeffects=1,2,\n[Caption]\nFontName=Arial\n");
  EXPECT_EQ(ini.ReadString("Set", "UseEffects", ""), "1,2,");
  EXPECT_EQ(ini.ReadString("CAPTION", "fontname", ""), "Arial");
  EXPECT_TRUE(ini.SectionExists("SET"));
  ini.WriteString("SET", "USEEFFECTS", "3,");
  // A rewrite keeps the spelling already in the file, not the caller's, and puts a blank line
  // between sections.
  EXPECT_EQ(ini.SaveToText(), "[set]\nuseeffects=3,\n\n[Caption]\nFontName=Arial\n");
}

TEST(IniDocument, FirstOfDuplicateKeysWinsAndAllAreListed) {
  IniDocument ini;
  // The second header differs only in case, so its keys are joined to the first section.
  ini.LoadFromText("[Pictures]\na.jpg=1\nA.JPG=0\n[pictures]\nb.jpg=1\n");
  EXPECT_EQ(ini.ReadInteger("Pictures", "a.jpg", 5), 1);
  EXPECT_EQ(ini.ReadSection("Pictures"), (std::vector<std::string>{"a.jpg", "A.JPG", "b.jpg"}));
  ini.WriteInteger("Pictures", "a.jpg", 0);
  // Only the first duplicate is changed, the same one that reads return. The second header is gone
  // from the saved text.
  EXPECT_EQ(ini.SaveToText(), "[Pictures]\na.jpg=0\nA.JPG=0\nb.jpg=1\n");
}

TEST(IniDocument, IntegersAndBooleans) {
  IniDocument ini;
  // Covers both hexadecimal prefixes, text that is no number, an empty value and a negative
  // number.
  ini.LoadFromText("[S]\nhex=$FF\nc=0x10\nbad=abc\nempty=\nneg=-1\nyes=2\nno=0\n");
  EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 255);
  EXPECT_EQ(ini.ReadInteger("S", "c", 0), 16);
  EXPECT_EQ(ini.ReadInteger("S", "bad", 3), 3);
  // An empty value does exist, but it is no number, so ReadInteger falls back to the default,
  // unlike ReadString.
  EXPECT_EQ(ini.ReadInteger("S", "empty", 3), 3);
  EXPECT_EQ(ini.ReadInteger("S", "missing", 3), 3);
  EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -1);
  EXPECT_TRUE(ini.ReadBool("S", "yes", false));
  // Any number other than zero reads as true, so -1 and 2 both count.
  EXPECT_TRUE(ini.ReadBool("S", "neg", false));
  EXPECT_FALSE(ini.ReadBool("S", "no", true));
  // Text that is no number gives the caller's default, here true for "abc" and below false for the
  // empty value.
  EXPECT_TRUE(ini.ReadBool("S", "bad", true));
  EXPECT_FALSE(ini.ReadBool("S", "empty", false));
  ini.WriteBool("S", "yes", false);
  ini.WriteBool("S", "new", true);
  EXPECT_EQ(ini.ReadString("S", "yes", ""), "0");
  EXPECT_EQ(ini.ReadString("S", "new", ""), "1");
}

TEST(IniDocument, CrlfAndForeignBytesSurviveARewrite) {
  ScratchFolder dir;
  const auto path = dir.Path() / "Setting.ini";
  const std::string original =
      "[Set]\r\nScrName=Caf\xe9 \xff\xfe\x80\r\nImageInterval=4\r\n\r\n[captions]\r\n\xc3\xa9t\xc3\xa9.jpg=summer\r\n";
  WriteBytes(path, original);
  IniDocument ini(path.string());
  EXPECT_EQ(ini.ReadString("Set", "ScrName", ""), "Caf\xe9 \xff\xfe\x80");
  EXPECT_EQ(ini.ReadInteger("Set", "ImageInterval", 0), 4);  // no stray CR in the value
  EXPECT_EQ(ini.ReadString("captions", "\xc3\xa9t\xc3\xa9.jpg", ""), "summer");
  ini.UpdateFile();
  // The CRLF line ends must come back too, although the values are handed out without the CR.
  EXPECT_EQ(ReadBytes(path), original);

  // A lone CR also ends a line.
  ini.LoadFromText("[A]\rk=v\r");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "v");

  // A UTF-8 byte-order mark does not spoil the first section header, and is written back.
  const std::string marked = "\xEF\xBB\xBF[Set]\nScrName=Seaside\n";
  WriteBytes(path, marked);
  IniDocument withMark(path.string());
  EXPECT_EQ(withMark.ReadString("Set", "ScrName", ""), "Seaside");
  withMark.UpdateFile();
  EXPECT_EQ(ReadBytes(path), marked);
}

TEST(IniDocument, RewriteKeepsUnknownSectionsAndAddsMissingKeysAtTheEndOfTheirSection) {
  ScratchFolder dir;
  const auto path = dir.Path() / "saver.002";
  WriteBytes(path, "[Set]\nAuthor=me\nWeird Key=keep me\n[zippos]\na.jpg_1=100\n");
  IniDocument ini(path.string());
  ini.WriteBool("Set", "AllowReverseTransition", false);
  ini.WriteString("Caption", "FontName", "Sans");
  ini.UpdateFile();
  // The new key goes before the blank line that ends [Set], not at the end of the file, and the
  // new section comes last. Sections and keys the program does not know stay as they were.
  EXPECT_EQ(ReadBytes(path),
            "[Set]\nAuthor=me\nWeird Key=keep me\nAllowReverseTransition=0\n\n[zippos]\na.jpg_1=100\n\n"
            "[Caption]\nFontName=Sans\n");
  EXPECT_EQ(IniDocument(path.string()).ReadString("zippos", "a.jpg_1", ""), "100");
}

TEST(IniDocument, WrittenLinesReadBackAsTheyWereWritten) {
  IniDocument ini;
  ini.LoadFromText("[captions]\na.jpg=old\n[Set]\nX=1\n");
  // A line break in a value would end the line early and could open a section of its own.
  ini.WriteString("captions", "a.jpg", "first\r\nsecond\n[Set]\rX=2");
  ini.WriteString("captions", "[best] shot.jpg", "a [bracketed] caption");
  // These names cannot be written so that they read back: "=" would split the name early, a line
  // break would cut it, and a leading ";" would make the line a comment. The last pair would form
  // a line that starts with "[" and ends with "]", which looks like a section header. The same key
  // was accepted above because that value did not end in "]".
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"a=b.jpg", "x"}, {"a\nb.jpg", "x"}, {";a.jpg", "x"}, {"[best] shot.jpg", "ends like a [section]"}})
    EXPECT_THROW(ini.WriteString("captions", key, value), std::invalid_argument) << key;
  EXPECT_THROW(ini.WriteString("cap\ntions", "a.jpg", "x"), std::invalid_argument);

  IniDocument reread;
  reread.LoadFromText(ini.SaveToText());
  EXPECT_EQ(reread.ReadString("captions", "a.jpg", ""), "first second [Set] X=2");
  EXPECT_EQ(reread.ReadString("captions", "[best] shot.jpg", ""), "a [bracketed] caption");
  // The refused writes must leave no entry behind.
  EXPECT_EQ(reread.ReadSection("captions"), (std::vector<std::string>{"a.jpg", "[best] shot.jpg"}));
  // The "[Set]" and "X=2" inside the caption neither opened a section nor changed the real value.
  EXPECT_EQ(reread.ReadInteger("Set", "X", 0), 1);
  EXPECT_EQ(reread.ReadSections(), (std::vector<std::string>{"captions", "Set"}));
}

TEST(IniDocument, MissingFileStartsEmptyAndUnwritableFileThrows) {
  ScratchFolder dir;
  // A missing file is no error on loading; the document is simply empty and gives defaults.
  IniDocument ini((dir.Path() / "none.ini").string());
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_EQ(ini.ReadString("Set", "x", "d"), "d");

  IniDocument lost((dir.Path() / "no-such-folder" / "x.ini").string());
  lost.WriteString("a", "b", "c");
  // The write above succeeds in memory, and the missing folder is noticed only on saving.
  EXPECT_THROW(lost.UpdateFile(), std::system_error);
}

TEST(IniDocument, EraseAndDelete) {
  IniDocument ini;
  ini.LoadFromText("[A]\nx=1\ny=2\n[B]\nz=3\n");
  // Deleting ignores case in the section and the key, as reading does.
  ini.DeleteKey("a", "X");
  ini.EraseSection("b");
  EXPECT_EQ(ini.SaveToText(), "[A]\ny=2\n");
}

}  // namespace
}  // namespace tarnix

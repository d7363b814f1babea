// The screen-saver daemons' entries for a saver: titles and paths that need quoting in each format.
#include <glib.h>
#include <gtest/gtest.h>

#include "package/PackageWriter.h"
#include "tools/builder/HackEntries.h"

namespace tarnix {
namespace {

// XScreenSaver reads ~/.xscreensaver as a resource file (a backslash escapes the next character),
// takes the name up to the next double quote, and runs the rest through /bin/sh.
TEST(HackEntriesTest, ProgramsLineQuotesThePathForTheShellAndKeepsTheNameInItsQuotes) {
  struct Case {
    const char* title;
    const char* path;
    const char* line;
  };
  const Case cases[] = {
      {"Holiday", "/home/ann/holiday.scr", "programs:\t\"Holiday\"  '/home/ann/holiday.scr' -root \\n\n"},
      {"Ann's \"best\"", "/home/ann/my savers/ann's.scr",
       "programs:\t\"Ann's 'best'\"  '/home/ann/my savers/ann'\\\\''s.scr' -root \\n\n"},
      {"a\\b\nc\td", "/tmp/$HOME `x` \\n/s.scr",
       "programs:\t\"a\\\\b c d\"  '/tmp/$HOME `x` \\\\n/s.scr' -root \\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeHackEntries(c.title, c.path).programsLine, c.line) << c.title;
}

// MATE reads the desktop file with GLib's key-file reader and splits its Exec line with GLib's
// shell-like splitter: both must give back the title and the path exactly.
TEST(HackEntriesTest, DesktopFileReadsBackAsTitleAndPathWithMatesReaders) {
  struct Case {
    const char* title;
    const char* path;
  };
  const Case cases[] = {
      {"Holiday", "/home/ann/holiday.scr"},
      {" Ann's \"best\"; [1] = a\\b", "/home/ann/my savers/ann's \"best\".scr"},
      {"two\nlines\tand\rmore", "/tmp/$HOME `x` \\n; a=b #c/s.scr"},
      {"Ünïcødé 写真", "/home/ann/Bilder/Ünïcødé 写真.scr"},
      {"a\\\\\\b", "/tmp/back\\\\\\slash\\\\\"q\\\\/s.scr"},
  };
  for (const Case& c : cases) {
    const std::string text = MakeHackEntries(c.title, c.path).desktopFile;
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) << text;
    auto value = [&](const char* key) {
      gchar* read = g_key_file_get_string(file, "Desktop Entry", key, nullptr);
      std::string result = read ? read : "<missing>";
      g_free(read);
      return result;
    };
    EXPECT_EQ(value("Name"), c.title) << text;
    EXPECT_EQ(value("TryExec"), c.path) << text;
    EXPECT_EQ(value("Type"), "Application");
    EXPECT_EQ(value("Categories"), "Screensaver;");
    gint argc = 0;
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(value("Exec").c_str(), &argc, &argv, nullptr)) << text;
    EXPECT_EQ(std::vector<std::string>(argv, argv + argc), (std::vector<std::string>{c.path, "-root"})) << text;
    g_strfreev(argv);
    g_key_file_free(file);
  }
}

TEST(HackEntriesTest, PathsNoEntryCarriesUnchangedAreRefused) {
  for (const char* path : {"/tmp/a\nb.scr", "/tmp/a\tb.scr", "/tmp/100%.scr", "/tmp/%f.scr"})
    EXPECT_THROW(MakeHackEntries("T", path), TPackageWriteError) << path;
}

// A desktop file's name is its id: only letters, digits, "-" and "_", one "-" for any other character.
TEST(HackEntriesTest, EntryFilesAreNamedAfterTheSaver) {
  EXPECT_EQ(ProgramsLinePath("/s/my holiday.scr"), "/s/my holiday.xscreensaver");
  EXPECT_EQ(DesktopFilePath("/s/my holiday.scr"), "/s/tarnix-my-holiday.desktop");
  EXPECT_EQ(DesktopFilePath("/s/sea_2-B.scr"), "/s/tarnix-sea_2-B.desktop");
  EXPECT_EQ(DesktopFilePath("/s/\xC3\x89t\xC3\xA9 (1).scr"), "/s/tarnix--t---1-.desktop");
}

}  // namespace
}  // namespace tarnix

/*
 * Reads the maker's command line in one pass and supplies its help text. At most one saver name is
 * kept, and mistakes are raised as TMakerError.
 */
#include "tools/maker/MakerArguments.h"

#include "tools/maker/MakerProject.h"

namespace tarnix {

MakerArguments ParseMakerArguments(const std::vector<std::string>& args) {
  MakerArguments parsed;
  bool options = true;
  for (const std::string& arg : args) {
    // After the first "--" every word is a file name, so a saver whose name begins with a dash can
    // be opened.
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      // Reading goes on after this, so a later unknown option still raises even when help was
      // asked for.
      parsed.help = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      throw TMakerError("unknown option " + arg + " (see tarnix-maker --help)");
    } else if (!parsed.saver.empty()) {
      throw TMakerError("one saver at a time: " + parsed.saver + " and " + arg);
    } else {
      parsed.saver = arg;
    }
  }
  return parsed;
}

std::string MakerUsage() {
  return "Usage: tarnix-maker [SAVER]\n"
         "\n"
         "Makes a slideshow screen saver in a window: its pictures, music, texts and options, saved as\n"
         "a saver file (.scr) through the same writer and defaults as tarnix-build.\n"
         "\n"
         "  SAVER       a saver file to open: its settings and lists are changed and saved again as a new\n"
         "              saver carrying this installation's runtime\n"
         "  -h, --help  print this text and exit\n"
         "\n"
         "Keys: Ctrl+O open, Ctrl+S save, Shift+Ctrl+S save as, Ctrl+Q close (asking about unsaved changes);\n"
         "Alt+1, Alt+2 ... show the pages, Alt and an underlined letter moves to a control.\n"
         "Exit codes: 0 closed or ended by SIGTERM, 2 a command-line mistake or no display.\n";
}

}  // namespace tarnix

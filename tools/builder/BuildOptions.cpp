/*
 * Turns the builder's arguments into a BuildOptions value and holds the text that explains them.
 * One pass from left to right compares each argument with the known spellings: a flag sets a
 * field, an option with a value also consumes the argument after it, and a bare word becomes the
 * output path. Paths are stored as given, while --set values go through ParseSettingAssignment on
 * the spot. A mistake found here leaves as TBuildUsageError, so the caller gets either complete
 * options or none.
 */
#include "tools/builder/BuildOptions.h"

namespace tarnix {
namespace {

// Cuts at the first "=", so "a.jpg=x=y" gives "a.jpg" and "x=y". Only that one "=" is dropped, so
// the whole text can be put together again where a name itself holds "=".
std::pair<std::string, std::string> SplitPair(const std::string& option, const std::string& text) {
  size_t eq = text.find('=');
  // "=text" is refused for its empty name, but "a.jpg=" passes with an empty second part, since
  // substr at the very end of a string is valid.
  if (eq == std::string::npos || eq == 0)
    throw TBuildUsageError(option + " wants NAME=VALUE, got \"" + text + "\"");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace

// The raw string goes out exactly as typed, line breaks and columns included, and a closing
// parenthesis directly followed by a double quote would end it early. It repeats facts kept in
// code, such as the default "Setting.ini" of BuildOptions, so the two must change together.
std::string BuildUsage() {
  return R"(Usage: tarnix-build [options] OUTPUT
Writes a saver file: OUTPUT ending in .scr is a screen saver, ending in .exe a stand-alone show.

Contents:
  -p, --pictures PATH        a picture file, or a folder whose pictures are all taken, those of its
                             sub-folders included, in natural order of their paths (repeatable);
                             each is decoded first, and one that cannot be shown is left out
      --no-recurse           take only the pictures directly inside each folder given
      --allow-empty          write a saver without pictures instead of refusing it
  -l, --link DIR             a folder the saver shows as it is at each start, subfolders included,
                             instead of copies of its pictures (repeatable; the saver stays small)
  -m, --music PATH           a music file, or a folder whose music files are all taken (repeatable)
  -r, --readme FILE          the read-me of the settings dialog (embedded as readme.txt)
  -f, --file FILE            any other file, embedded under its own name (repeatable)
      --raw                  store the files as they are instead of zipped

Settings:
  -s, --settings FILE        settings INI to start from (default: none; every key keeps its default)
      --settings-name NAME   the settings file's name inside the package (default: Setting.ini)
  -t, --title TEXT           the saver's title ("ScrName")
      --set [SECTION.]KEY=VALUE  any settings key, checked against its type and range, e.g.
                             --set ImageInterval=5 or --set Caption.Position=4; a bare KEY is of
                             section "Set" (repeatable; --list-settings shows every key)
      --list-settings        print every settings key with its section, type, default and meaning
      --caption NAME=TEXT    the caption of one picture, NAME its stored name or its path inside
                             the folder given (repeatable; captions are shown at the bottom of the
                             screen unless Caption.Position is set)
      --effects NAME=LIST    the transition styles of one picture, e.g. 5,12,40, (repeatable)
      --interval NAME=SECS   the seconds one picture stays (repeatable)
                             (NAME may hold "=": the longest part before an "=" that
                             names a picture is NAME; it is written with "**" for "=")

Desktop:
      --hack-entry           also write, beside OUTPUT (a .scr), the entries that register it as the
                             desktop's screen saver: NAME.xscreensaver, the programs: line for
                             ~/.xscreensaver, and tarnix-NAME.desktop for MATE's folder
                             ~/.local/share/applications/screensavers; both run it with -root

Other:
      --runtime PATH         the runtime to copy (default: tarnix next to tarnix-build)
  -q, --quiet                no progress line (warnings still go to standard error)
  -h, --help                 this text

Unless the settings say otherwise, a saver is written with ImageSequence=2 (every picture once
before any repeats), Caption.FontSize=14 and Caption.CaptionOutline=1 (captions readable on any
picture), and one with captions with Caption.Position=3 (bottom of the screen).
Exit codes: 0 the saver is written; 1 an input could not be read or the output not written;
2 a mistake on the command line (an unknown option, a bad --set, no picture).
)";
}

BuildOptions ParseBuildArguments(const std::vector<std::string>& args) {
  BuildOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves the loop's own index, so the argument taken as a value is not read again as an option.
    // It is taken whatever it looks like: "-t -q" makes the title "-q" and leaves quiet unset. The
    // reference points into args and stays valid for the whole parse.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw TBuildUsageError(arg + " needs a value");
      return args[++i];
    };
    // Help does not end the pass, so a mistake later on the line still throws.
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "-q" || arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--list-settings") {
      options.listSettings = true;
    } else if (arg == "--no-recurse") {
      options.recurse = false;
    } else if (arg == "--allow-empty") {
      options.allowEmpty = true;
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--hack-entry") {
      options.hackEntry = true;
    } else if (arg == "-p" || arg == "--pictures") {
      // Repeatable options append, which keeps the order of the command line.
      options.pictures.push_back(value());
    } else if (arg == "-l" || arg == "--link") {
      options.links.push_back(value());
    } else if (arg == "-m" || arg == "--music") {
      options.music.push_back(value());
    } else if (arg == "-r" || arg == "--readme") {
      // An option that holds a single value overwrites it, so the last one given wins.
      options.readmePath = value();
    } else if (arg == "-f" || arg == "--file") {
      options.otherFiles.push_back(value());
    } else if (arg == "-s" || arg == "--settings") {
      options.settingsPath = value();
    } else if (arg == "--settings-name") {
      options.settingsName = value();
    } else if (arg == "-t" || arg == "--title") {
      options.title = value();
    } else if (arg == "--set") {
      try {
        options.setKeys.push_back(ParseSettingAssignment(value()));
      } catch (const TSettingError& error) {
        // Turns a settings error into a usage error and puts the option's name before its text, so
        // that callers meet the same type as for other mistakes on the line.
        throw TBuildUsageError(arg + ": " + error.what());
      }
    } else if (arg == "--caption") {
      options.captions.push_back(SplitPair(arg, value()));
    } else if (arg == "--effects") {
      options.effects.push_back(SplitPair(arg, value()));
    } else if (arg == "--interval") {
      options.intervals.push_back(SplitPair(arg, value()));
    } else if (arg == "--runtime") {
      options.runtimePath = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Spellings are compared whole, so joined forms such as "--title=x" or "-qh" end here as
      // unknown. A lone "-" is too short for this test and counts as an output name; a name that
      // starts with "-" can be given as "./-name.scr".
      throw TBuildUsageError("unknown option " + arg + " (see --help)");
    } else if (options.outputPath.empty()) {
      options.outputPath = arg;
    } else {
      throw TBuildUsageError("more than one output name: " + options.outputPath + " and " + arg);
    }
  }
  // Tested only after the loop because the output name may stand anywhere among the options. Help
  // and the settings list write no saver and so need no name.
  if (!options.help && !options.listSettings && options.outputPath.empty()) throw TBuildUsageError("no output name (see --help)");
  return options;
}

}  // namespace tarnix

/*
 * Turns the table that SettingKeys() returns into two texts: a plain listing for the terminal and
 * a roff manual page. Both describe a key's type and limits through the same helper, so the two
 * agree on what a value may be. The listing then wraps each meaning into indented lines, while the
 * page escapes its text and leaves line filling to roff. Nothing is kept between calls; each
 * builds its whole text in a string and returns it.
 */
#include "tools/builder/SettingsListing.h"

#include <limits>
#include <sstream>
#include <string_view>

#include "package/SettingsTable.h"

namespace tarnix {
namespace {

// "byte, 0 to 5", "text", "integer, 0 or more": the type and the values a person may give.
std::string Kind(const SettingKey& key) {
  std::string kind = SettingTypeName(key.Type());
  // These types return by name alone, before any range is asked for.
  switch (key.Type()) {
    case SettingType::Text:
    case SettingType::EffectList:
    case SettingType::Colour:
    case SettingType::Boolean: return kind;
    default: break;
  }
  // The int32_t extremes stand for "no limit" and are not printed as numbers when both ends are
  // open. With low 0, a high of 5 gives ", 0 to 5" and the int32_t maximum gives ", 0 or more".
  const SettingKey::Range allowed = key.Allowed();
  if (allowed.high == std::numeric_limits<int32_t>::max() && allowed.low == std::numeric_limits<int32_t>::min())
    return kind;
  if (allowed.high == std::numeric_limits<int32_t>::max()) return kind + ", " + std::to_string(allowed.low) + " or more";
  return kind + ", " + std::to_string(allowed.low) + " to " + std::to_string(allowed.high);
}

// `text` broken into lines of at most `width` characters, each after `indent`.
std::string Wrapped(std::string_view text, size_t width, std::string_view indent) {
  std::string out, line;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    // The 1 counts the blank that would join the word to the line. A word longer than `width` is
    // not split: it gets a line of its own, which then exceeds the width.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out.append(indent).append(line) += '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) out.append(indent).append(line) += '\n';
  return out;
}

// Text for a roff body line: backslashes escaped, and a line start that roff would read as a request
// kept as text.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else if (c == ',') out += ",\\:";  // a place to break a long list
    else out += c;
  }
  // Only the start of the whole text is checked, so callers must pass a single line. The
  // zero-width "\&" goes in front: ".5" becomes "\&.5" and prints as .5.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string SettingsListing() {
  std::string out =
      "Settings keys: --set [SECTION.]KEY=VALUE sets one (a bare KEY is of section \"Set\"); names\n"
      "compare without case. Booleans are 0 or 1; colours are $BBGGRR in hexadecimal (or decimal).\n";
  for (const SettingKey& key : SettingKeys()) {
    out.append("\n").append(key.section).append(".").append(key.name);
    out.append(" = ").append(key.DefaultText()).append("  (").append(Kind(key)).append(")\n");
    // The indent is not part of the width, so lines reach 76 columns.
    out += Wrapped(key.meaning, 72, "    ");
  }
  return out;
}

// Every generated piece must end with a newline, because roff recognises a request only at the
// start of a line.
std::string SettingsManPage() {
  // Ragged right: the long default of "useeffects" has no blanks to stretch.
  std::string page = R"(.TH TARNIX\-SETTINGS 5 "2026" "tarnix" "File Formats"
.ad l
.SH NAME
tarnix\-settings \- the settings file of a tarnix saver
.SH DESCRIPTION
A saver file made by
.BR tarnix\-build (1)
carries one settings file in the INI form (by default
.IR Setting.ini ).
A runtime without a package reads
.IR NAME .002
beside its program instead.
.PP
Lines are taken as they stand: an empty line or a line starting with
.B ;
is skipped,
.BI [ section ]
opens a section, and every other line is
.IB key = value\fR,
the value being everything after the first
.BR = .
Section and key names compare without regard to case.
A missing or unreadable value gives the key's default.
.PP
Types:
.B boolean
is 1 or 0;
.B byte
and
.B integer
are decimal numbers, or hexadecimal after
.B $
or
.BR 0x ;
a byte keeps the low 8 bits of the number read;
.B colour
is a number in the layout $BBGGRR (red in the low byte: $FF is red);
.B text
is the rest of the line;
.B effect list
is transition style numbers 1 to 172, each followed by a comma (0 stands for no transition).
.PP
.B tarnix\-build \-\-set
.IB SECTION . KEY = VALUE
writes one key (a bare
.I KEY
is of section
.BR Set )
after checking the key, its type and the values it allows, as listed below;
.B tarnix\-build \-\-list\-settings
prints the same list.
)";
  for (const char* section : {"Set", "Caption"}) {
    page += std::string(".SH SECTION ") + section + "\n";
    for (const SettingKey& key : SettingKeys()) {
      // Groups the keys by section whatever their order in the table. The comparison is exact, and
      // a key of a section not named in the outer loop gets no entry here, though the listing
      // shows it.
      if (std::string_view(key.section) != section) continue;
      page += ".TP\n.B " + Roff(key.name) + "\n";
      const std::string fallback = key.DefaultText();
      // .BR sets its arguments in bold and roman by turns, so the quotes keep a default with
      // blanks together as one bold argument, with the full stop in roman.
      page += Roff(Kind(key)) + (fallback.empty() ? "; default empty.\n" : "; default\n.BR \"" + Roff(fallback) + "\" .\n");
      std::string meaning = Roff(key.meaning);
      // For an empty meaning, index 0 reads the string's terminating null, which is outside a to z
      // and stays as it is.
      if (meaning[0] >= 'a' && meaning[0] <= 'z') meaning[0] = char(meaning[0] - 'a' + 'A');
      page += meaning + ".\n";
    }
  }
  page += R"(.SH PER\-PICTURE SECTIONS
.TP
.B captions
A key per picture file name (extension included) whose value is that picture's caption.
Without one, the caption is the file name without its extension.
.TP
.B effects
A key per picture file name without
.B [
and
.BR ] ,
whose effect list replaces
.B useeffects
for that picture.
.TP
.B intervals
A key of the same form, whose value is the seconds that picture stays.
.SH LIST SECTIONS
.B Pictures
and
.B Music
name one file per key; the value 0 leaves the entry out.
A file name holding
.B =
is written with
.B **
in its place.
The sections
.B zippos
and
.B notzip
index the embedded files and are written by
.BR tarnix\-build .
.SH SEE ALSO
.BR tarnix (1),
.BR tarnix\-build (1)
)";
  return page;
}

}  // namespace tarnix

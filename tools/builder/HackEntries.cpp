#include "tools/builder/HackEntries.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "package/PackageWriter.h"
#include "toolkit/base/FileBytes.h"

namespace tarnix {
namespace fs = std::filesystem;
namespace {

bool IsControl(char c) { return uint8_t(c) < 0x20 || c == 0x7F; }

std::string Replaced(std::string_view text, char what, std::string_view with) {
  std::string out;
  for (char c : text)
    if (c == what)
      out += with;
    else
      out += c;
  return out;
}

// ~/.xscreensaver is read as an X resource file: a backslash starts an escape, and a line break
// would end the entry (the list's own separator is the escape "\n").
std::string ResourceEscaped(std::string_view text) { return Replaced(text, '\\', "\\\\"); }

// XScreenSaver runs a command with quotes through /bin/sh.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  quoted += Replaced(text, '\'', "'\\''");
  return quoted += "'";
}

// A list entry's name runs to the next double quote and has no escape for one.
std::string ProgramName(std::string_view title) {
  std::string name;
  for (char c : title) name += c == '"' ? '\'' : IsControl(c) ? ' ' : c;
  return name;
}

// A desktop file's string value: its escapes for the backslash, line breaks and tabs, and for a
// leading blank, which readers would otherwise strip.
std::string DesktopEscaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == ' ' && i == 0)
      out += "\\s";
    else
      out += IsControl(c) ? ' ' : c;
  }
  return out;
}

// One argument of a desktop file's Exec line: in double quotes, with these four taken literally
// after a backslash (MATE splits the line as a shell would, which reads the same).
std::string ExecQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void CheckSaverPath(const std::string& path) {
  for (char c : path)
    if (IsControl(c))
      throw TPackageWriteError("\"" + path + "\": a path holding control characters cannot be written in a screen-saver entry");
  // Desktop files reserve "%" for the launcher's codes, which MATE does not expand: no spelling of
  // it reaches the saver unchanged.
  if (path.find('%') != std::string::npos)
    throw TPackageWriteError("\"" + path + "\": a path holding \"%\" cannot be written in a screen-saver entry");
}

}  // namespace

HackEntries MakeHackEntries(const std::string& title, const std::string& saverPath) {
  CheckSaverPath(saverPath);
  HackEntries entries;
  entries.programsLine = "programs:\t\"" + ResourceEscaped(ProgramName(title)) + "\"  " +
                         ResourceEscaped(ShellQuoted(saverPath)) + " -root \\n\n";
  entries.desktopFile = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + DesktopEscaped(title) + "\n"
                        "Comment=Slideshow screen saver\n"
                        "TryExec=" + DesktopEscaped(saverPath) + "\n"
                        "Exec=" + DesktopEscaped(ExecQuoted(saverPath) + " -root") + "\n"
                        "StartupNotify=false\n"
                        "Terminal=false\n"
                        "Categories=Screensaver;\n"
                        "OnlyShowIn=MATE;\n";
  return entries;
}

std::string ProgramsLinePath(const std::string& saverPath) {
  return fs::path(saverPath).replace_extension(".xscreensaver").string();
}

// Named apart from the daemons' own entries, which one named after the saver could hide. A desktop
// file's name is its id, which launchers accept only of letters, digits, "-" and "_": every other
// character (a UTF-8 sequence counts as one) becomes "-".
std::string DesktopFilePath(const std::string& saverPath) {
  const fs::path saver(saverPath);
  std::string id = "tarnix-";
  for (const char c : saver.stem().string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    const bool continuation = (uint8_t(c) & 0xC0) == 0x80;
    if (plain) id += c;
    else if (!continuation) id += '-';
  }
  return (saver.parent_path() / (id + ".desktop")).string();
}

void WriteHackEntries(const HackEntries& entries, const std::string& saverPath) {
  WriteFileAtomically(ProgramsLinePath(saverPath), entries.programsLine);
  WriteFileAtomically(DesktopFilePath(saverPath), entries.desktopFile);
}

}  // namespace tarnix

/*
 * Parses INI text into an ordered list of sections and lines, edits it in memory and writes it
 * back in the same order. Lookups go through Find and FindKey, which return the first match
 * regardless of case. LoadFromText also notes the byte-order mark and the line-end style, which
 * SaveToText reproduces. Edits reach the disk only through UpdateFile.
 */
#include "toolkit/base/IniDocument.h"

#include "toolkit/base/FileBytes.h"
#include "toolkit/base/IntegerText.h"
#include "toolkit/base/TextCase.h"
#include "toolkit/base/TextEncoding.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tarnix {

IniDocument::IniDocument(std::string path) : path_(std::move(path)) {
  // A file that exists but cannot be read is treated like a missing one: the document starts
  // empty.
  if (auto bytes = ReadFileBytes(path_)) LoadFromText(*bytes);
}

void IniDocument::LoadFromText(std::string_view text) {
  sections_.clear();
  // Some editors start a UTF-8 file with a byte-order mark; it is no part of the first line, and
  // the file keeps it when written back.
  const std::string_view body = SkipUtf8Bom(text);
  bom_ = body.size() != text.size();
  text = body;
  // A single CR LF anywhere makes the whole file use CR LF when saved, so mixed line ends become
  // uniform.
  crlf_ = text.find("\r\n") != std::string_view::npos;
  // Points into sections_, whose growth can move the elements; it stays valid because it is
  // reassigned whenever a section is added.
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at CR LF, LF or a lone CR.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    if (line.empty() || line.front() == ';') continue;
    // "[]" passes this test and opens a section with an empty name.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string_view name = line.substr(1, line.size() - 2);
      current = Find(name);
      if (!current) current = &sections_.emplace_back(Section{std::string(name), {}});
      continue;
    }
    // Lines ahead of the first header have no section to belong to.
    if (!current) continue;
    // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c". Blanks stay, so "a = b"
    // has the key "a " with its trailing blank.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) current->lines.push_back({std::string(line), {}, false});
    else current->lines.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)), true});
  }
}

std::string IniDocument::SaveToText() const {
  const char* eol = crlf_ ? "\r\n" : "\n";
  std::string out = bom_ ? "\xEF\xBB\xBF" : "";
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += eol;  // a blank line between sections, skipped again on reading
    out += '[';
    out += sections_[i].name;
    out += ']';
    out += eol;
    for (const Line& line : sections_[i].lines) {
      out += line.key;
      // An empty value still gets its "=", otherwise "key=" would come back as a line without a
      // value and stop being found as a key.
      if (line.hasValue) {
        out += '=';
        out += line.value;
      }
      out += eol;
    }
  }
  return out;
}

void IniDocument::UpdateFile() const { WriteFileAtomically(path_, SaveToText()); }

const IniDocument::Section* IniDocument::Find(std::string_view section) const {
  for (const Section& s : sections_)
    if (SameText(s.name, section)) return &s;
  return nullptr;
}

IniDocument::Section* IniDocument::Find(std::string_view section) {
  // as_const picks the const overload; without it this function would call itself endlessly.
  // Casting const away is sound because this object is not const here.
  return const_cast<Section*>(std::as_const(*this).Find(section));
}

const IniDocument::Line* IniDocument::FindKey(const Section& section, std::string_view key) {
  for (const Line& line : section.lines)
    if (line.hasValue && SameText(line.key, key)) return &line;
  return nullptr;
}

bool IniDocument::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  return s && FindKey(*s, key);
}

std::vector<std::string> IniDocument::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const Line& line : s->lines)
      if (line.hasValue) keys.push_back(line.key);
  return keys;
}

std::vector<std::string> IniDocument::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  const Section* s = Find(section);
  const Line* line = s ? FindKey(*s, key) : nullptr;
  // A key that is present with an empty value gives the empty text, not the fallback.
  return line ? line->value : std::string(fallback);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
  const Section* s = Find(section);
  const Line* line = s ? FindKey(*s, key) : nullptr;
  return line ? ParseIntegerOr(line->value, fallback) : fallback;
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // The fallback travels as 1 or 0, so text that is no integer, such as "yes", gives the fallback,
  // while "2" gives true.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A value written with a line break would split into extra lines (or a section header) on the next read.
std::string OneLine(std::string_view value) {
  std::string line;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      line += ' ';
      // Skips the LF of a pair, so "a\r\nb" becomes "a b" with one space, while "a\n\nb" gets two.
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      line += value[i];
    }
  }
  return line;
}

}  // namespace

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // This check and those below come before any change, so a refused write leaves no empty section
  // behind.
  if (HasLineBreak(section))
    throw std::invalid_argument("an INI section name cannot hold a line break");
  // Cleaned before the check because the end of the final line matters: key "[a" with value "b]"
  // would be written as "[a=b]" and read back as a section header.
  std::string line = OneLine(value);
  // The line must read back as this key: not a comment, and not "[...]", which opens a section.
  if (HasLineBreak(key) || key.find('=') != std::string_view::npos || key.starts_with(';') ||
      (key.starts_with('[') && line.ends_with(']')))
    throw std::invalid_argument("\"" + std::string(key) + "=" + line + "\" cannot be an INI line");
  Section* s = Find(section);
  // Adding a section may move the others, so the pointer is taken from the newly added element.
  if (!s) s = &sections_.emplace_back(Section{std::string(section), {}});
  // Only the value is replaced; the key keeps the spelling and the place it has in the file.
  if (Line* found = const_cast<Line*>(FindKey(*s, key))) found->value = std::move(line);
  else s->lines.push_back({std::string(key), std::move(line), true});
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniDocument::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameText(s.name, section); });
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  if (Section* s = Find(section)) {
    // Removes just the first match, so if the key was duplicated, the next one becomes the value
    // that is read.
    auto it = std::find_if(s->lines.begin(), s->lines.end(),
                           [&](const Line& l) { return l.hasValue && SameText(l.key, key); });
    if (it != s->lines.end()) s->lines.erase(it);
  }
}

}  // namespace tarnix

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix {

// An INI file held in memory. Lines are taken as they stand, without trimming: empty lines and lines
// starting with ";" are skipped, "[name]" opens a section, any other line is a key, "=" and a value
// (everything after the first "="). Lines before the first section are dropped. Section and key names
// compare case-insensitively (ASCII); the first of duplicate keys is the one read and written, and a
// repeated section header continues the earlier section. Bytes are kept as they are, whatever their
// encoding. UpdateFile rewrites the whole file, keeping every section and key, known or not, and the
// line ends the file had (CRLF or LF).
class IniDocument {
 public:
  IniDocument() = default;
  // Reads `path` completely when it exists; otherwise starts empty.
  explicit IniDocument(std::string path);

  const std::string& FileName() const { return path_; }
  void LoadFromText(std::string_view text);
  std::string SaveToText() const;
  // Writes the whole document to FileName(); throws std::system_error on failure.
  void UpdateFile() const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Key names of a section in file order, duplicates included.
  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::string> ReadSections() const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // Integers go through the platform parser ("$" and "0x" mean hexadecimal); empty or unreadable
  // text gives `fallback`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // Read as an integer: non-zero is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // A key that is missing is added at the end of its section; a missing section at the end. A value
  // stays one line: each line break in it (CR LF, CR or LF) is written as one space. A section or key
  // name that could not be read back as itself (a line break, a key holding "=" or starting with ";",
  // a line that would read as "[section]") raises std::invalid_argument and leaves the document unchanged.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  struct Line {
    std::string key;    // the whole line when it has no "="
    std::string value;
    bool hasValue;      // false: a line without "=", kept on rewrite but never read as a key
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };
  const Section* Find(std::string_view section) const;
  Section* Find(std::string_view section);
  static const Line* FindKey(const Section& section, std::string_view key);

  std::string path_;
  std::vector<Section> sections_;
  bool crlf_ = false;
  bool bom_ = false;
};

}  // namespace tarnix

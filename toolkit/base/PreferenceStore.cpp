/*
 * Stores typed preferences in an INI file, with one section per key path and a type prefix on each
 * value. Open takes a snapshot of the file, and reads are answered from that snapshot. Writes
 * check their input, reload the file, apply the change, save it and then adopt the result as the
 * new snapshot. An absent key makes Open return nothing, while bad input, unusable values and
 * failed saves raise TPreferenceError.
 */
#include "toolkit/base/PreferenceStore.h"

#include "toolkit/base/FileBytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tarnix {
namespace {

// The prefix records the type, so reading a text as a number, or the reverse, fails instead of
// converting.
constexpr std::string_view kDword = "dword:";
constexpr std::string_view kString = "sz:";

std::string Section(std::string_view keyPath) {
  while (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
  while (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
  return std::string(keyPath);
}

// The unnamed default value is stored as "@"; no other stored name can be empty.
std::string ValueName(const std::string& name) { return name.empty() ? "@" : name; }

// IniDocument would turn a line break in a value into a space; refusing it here keeps a value from
// being altered silently.
void CheckStorable(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos)
    throw TPreferenceError("a preference name or value cannot hold a line break");
}

// Such names would not read back as themselves: "=" would end the name early, ";" would start a
// comment, and "[" could make a section header.
void CheckName(std::string_view name) {
  CheckStorable(name);
  if (name.find('=') != std::string_view::npos || name.starts_with(';') || name.starts_with('['))
    throw TPreferenceError("unusable preference name " + std::string(name));
}

// Creates the parent folders of the store (like mkdir -p, private to the user).
void MakeParents(const std::string& file) {
  // The search starts at 1 to pass over the root slash. For /a/b/c.ini it creates /a and then
  // /a/b; the last part is the file itself.
  for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
    const std::string folder = file.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      throw TPreferenceError("cannot create " + folder);
  }
}

void Save(const IniDocument& doc, const std::string& file) {
  MakeParents(file);
  try {
    WriteFileAtomically(file, doc.SaveToText());
  } catch (const std::system_error& e) {
    throw TPreferenceError(e.what());
  }
}

}  // namespace

std::string DefaultPreferenceFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // A relative XDG_CONFIG_HOME is ignored, and the home folder is used instead.
  if (config && *config == '/') folder = config;
  else if (const char* home = std::getenv("HOME"); home && *home) folder = std::string(home) + "/.config";
  else folder = ".config";
  return folder + "/qalendor/registry.ini";
}

PreferenceKey::PreferenceKey(std::string storeFile, std::string section, IniDocument snapshot)
    : storeFile_(std::move(storeFile)), section_(std::move(section)), values_(std::move(snapshot)) {}

std::optional<PreferenceKey> PreferenceKey::Open(const std::string& keyPath, bool create,
                                                 const std::string& storeFile) {
  const std::string section = Section(keyPath);
  if (section.empty()) return std::nullopt;
  // A store file that does not exist yet loads as an empty document, so the key simply counts as
  // missing.
  IniDocument doc(storeFile);
  if (!doc.SectionExists(section)) {
    if (!create) return std::nullopt;
    CheckStorable(section);
    doc.WriteString(section, "@", std::string(kString));  // a new key holds an empty default value
    // Saved before the key is returned, so a failed save throws and no key object is handed out.
    Save(doc, storeFile);
  }
  return PreferenceKey(storeFile, section, std::move(doc));
}

bool PreferenceKey::ValueExists(const std::string& name) const {
  return values_.ValueExists(section_, ValueName(name));
}

uint32_t PreferenceKey::ReadDword(const std::string& name) const {
  // A missing value reads as empty text, which has no prefix, so it ends in the same error as a
  // value of the wrong type; ValueExists tells the two apart.
  const std::string stored = values_.ReadString(section_, ValueName(name), "");
  if (!stored.starts_with(kDword)) throw TPreferenceError("preference " + name + " is not a number");
  const std::string digits = stored.substr(kDword.size());
  char* end = nullptr;
  // strtoul reports overflow only through errno and does not reset it on success.
  errno = 0;
  const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
  // strtoul accepts a minus sign and wraps the number, so the sign is tested separately. The
  // comparison with 0xFFFFFFFF matters where unsigned long has 64 bits.
  if (digits.empty() || *end != '\0' || errno != 0 || value > 0xFFFFFFFFul || digits[0] == '-')
    throw TPreferenceError("preference " + name + " is damaged");
  return uint32_t(value);
}

std::string PreferenceKey::ReadString(const std::string& name) const {
  const std::string stored = values_.ReadString(section_, ValueName(name), "");
  if (!stored.starts_with(kString)) throw TPreferenceError("preference " + name + " is not a text");
  return stored.substr(kString.size());
}

namespace {

std::string StoredDword(uint32_t value) {
  char digits[16];
  // Eight padded hexadecimal digits: 255 is stored as "dword:000000ff", which ReadDword parses in
  // base 16.
  std::snprintf(digits, sizeof digits, "%08x", value);
  return std::string(kDword) + digits;
}

}  // namespace

void PreferenceKey::WriteDword(const std::string& name, uint32_t value) { Write({{name, StoredDword(value)}}); }

// Hands all values to one Write, so they reach the file in a single replacement, together or not
// at all.
void PreferenceKey::WriteDwords(const std::vector<std::pair<std::string, uint32_t>>& values) {
  std::vector<std::pair<std::string, std::string>> stored;
  for (const auto& [name, value] : values) stored.emplace_back(name, StoredDword(value));
  Write(stored);
}

void PreferenceKey::WriteString(const std::string& name, const std::string& value) {
  Write({{name, std::string(kString) + value}});
}

void PreferenceKey::Write(const std::vector<std::pair<std::string, std::string>>& stored) {
  // The whole batch is checked before the file is loaded, so one bad entry leaves both the file
  // and the snapshot as they were.
  for (const auto& [name, text] : stored) {
    CheckName(name);
    CheckStorable(text);
  }
  // Start from the file as it is now, so values another copy wrote meanwhile stay.
  IniDocument doc(storeFile_);
  for (const auto& [name, text] : stored) doc.WriteString(section_, ValueName(name), text);
  Save(doc, storeFile_);
  // Reached only when the save succeeded. The snapshot now also holds whatever other writers had
  // put in the file.
  values_ = std::move(doc);
}

}  // namespace tarnix

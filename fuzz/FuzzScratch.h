#pragma once
// A private scratch folder for one fuzzing process, made on first use, holding the working folder,
// library folder and preference store that the package code expects.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fstream>

namespace tarnix::fuzz {

inline const std::filesystem::path& ScratchRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnix-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path path = pattern;
    for (const char* folder : {"work/tmp", "lib", "config", "bin"}) std::filesystem::create_directories(path / folder);
    std::filesystem::permissions(path / "work", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(ScratchRoot()); });
    return path;
  }();
  return root;
}

// Writes the input into the scratch folder under `name` and answers the file's path.
inline std::string InputFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = (ScratchRoot() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

}  // namespace tarnix::fuzz

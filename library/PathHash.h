#pragma once
#include <cstdint>
#include <string_view>

namespace tarnix {

// A 64-bit FNV-1a hash of a folder and a name taken as one path. Stable across runs and builds, so
// files of the library cache can name pictures by it.
inline uint64_t PathHash(std::string_view folder, std::string_view name = {}) {
  uint64_t hash = 14695981039346656037ull;
  for (std::string_view part : {folder, name})
    for (char c : part) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
  return hash;
}

}  // namespace tarnix

/*
 * Finds where an ELF program at the start of a stream ends. ElfImageEnd checks the identification
 * bytes and picks the 32-bit or 64-bit layout; ImageEnd then walks the headers and raises a
 * running maximum.
 */
#include "toolkit/base/ElfImage.h"

#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace tarnix {
namespace {

// Reads `count` bytes at `offset` into `out`; false when the file is shorter.
bool ReadAt(std::istream& file, uint64_t offset, void* out, size_t count) {
  // An earlier short read leaves the stream's failure bits set, and seekg would then fail as well.
  file.clear();
  file.seekg(std::streamoff(offset));
  file.read(static_cast<char*>(out), std::streamsize(count));
  return bool(file) && size_t(file.gcount()) == count;
}

template <class Ehdr, class Phdr>
std::optional<uint64_t> ImageEnd(std::istream& file) {
  Ehdr header;
  if (!ReadAt(file, 0, &header, sizeof header)) return std::nullopt;
  uint64_t end = sizeof header;
  if (header.e_shoff != 0) end = std::max(end, uint64_t(header.e_shoff) + uint64_t(header.e_shnum) * header.e_shentsize);
  if (header.e_phoff != 0) {
    // Entries lie e_phentsize apart but are read as a whole Phdr, so larger entries are accepted
    // and smaller ones refused.
    if (header.e_phentsize < sizeof(Phdr)) return std::nullopt;
    end = std::max(end, uint64_t(header.e_phoff) + uint64_t(header.e_phnum) * header.e_phentsize);
    for (uint32_t i = 0; i < header.e_phnum; ++i) {
      Phdr segment;
      if (!ReadAt(file, header.e_phoff + uint64_t(i) * header.e_phentsize, &segment, sizeof segment)) return std::nullopt;
      // A segment at offset 0x1000 with 0x234 file bytes ends at 0x1234; memory that is only
      // zero-filled at load time is not in p_filesz.
      end = std::max(end, uint64_t(segment.p_offset) + segment.p_filesz);
    }
  }
  return end;
}

}  // namespace

std::optional<uint64_t> ElfImageEnd(std::istream& file) {
  unsigned char ident[EI_NIDENT];
  if (!ReadAt(file, 0, ident, sizeof ident)) return std::nullopt;
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
  const unsigned char ownOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  // The headers are read straight into structs without swapping bytes, so the other byte order
  // would give wrong offsets.
  if (ident[EI_DATA] != ownOrder) return std::nullopt;
  if (ident[EI_CLASS] == ELFCLASS64) return ImageEnd<Elf64_Ehdr, Elf64_Phdr>(file);
  if (ident[EI_CLASS] == ELFCLASS32) return ImageEnd<Elf32_Ehdr, Elf32_Phdr>(file);
  return std::nullopt;
}

}  // namespace tarnix

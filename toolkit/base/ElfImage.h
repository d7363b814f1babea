#pragma once
#include <cstdint>
#include <istream>
#include <optional>

namespace tarnix {

// Where the ELF program image at the start of `file` ends: the furthest of the end of its section
// header table, of its program header table and of its loadable segments' file contents. Anything
// after that offset was appended to the program; a file shorter than it was cut. Nothing when the
// file does not start with an ELF header of this machine's byte order, or its program header table
// cannot be read.
std::optional<uint64_t> ElfImageEnd(std::istream& file);

}  // namespace tarnix

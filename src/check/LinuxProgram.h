// What a Linux program on a disc is made for: read from its ELF header and the glibc
// versions it names among its version needs. The file is the disc's, so every offset,
// size and count in it is checked against the file and against fixed limits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovrin::check {

// Up to count bytes of the file from offset; fewer at its end or on a read error.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t count)>;

struct LinuxProgram {
    // Empty for an x86-64 Linux program; otherwise what it is instead, in words that
    // complete "the Linux program is ...".
    std::string notForPc;
    // The newest glibc version it needs ({2, 34} for GLIBC_2.34) and that version's
    // name; empty when it names none or its needs cannot be read.
    std::vector<int> glibc;
    std::string glibcName;
};

LinuxProgram ReadLinuxProgram(const ReadAt& read);

// The same for a file: its bytes read at their offsets, never more than needed.
LinuxProgram ReadLinuxProgram(const std::string& path);

// The newest glibc the programs may need: the one of Debian 11 and Ubuntu 20.04.
inline const std::vector<int> kGlibcFloor{2, 31};

}  // namespace tovrin::check

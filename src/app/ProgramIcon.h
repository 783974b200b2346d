// The program icon, carried inside the executable: a 32 x 32, 16-colour picture of a
// compact disc over a disc drive (drawn by tools/make_program_icon.py).
#pragma once

#include <cstdint>
#include <span>

namespace tovrin {

// The icon file's bytes, embedded at build time from resources/tovrin.ico.
std::span<const std::uint8_t> ProgramIconFile();

}  // namespace tovrin

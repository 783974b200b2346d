// The desktop colour scheme that system colour codes stand for.
#pragma once

#include <cstdint>

namespace tovrin {

// The colour ($00BBGGRR) of a system colour index, from the fixed default scheme;
// indexes the scheme does not have give black.
std::uint32_t SystemColorCode(int index);

}  // namespace tovrin

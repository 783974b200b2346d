// U+FFFD, the character that stands for bytes no encoding defines.
#pragma once

#include <string_view>

namespace tovrin::profile {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace tovrin::profile

// The Windows code page a user's locale would have: how files that are neither
// UTF-8 nor UTF-16 are read.
#pragma once

#include <string>

namespace tovrin::platform {

// The code page of a locale name such as "ru_RU.UTF-8", "zh_TW" or "sr_RS@latin";
// 1252 for any other, "C" and "POSIX" included.
int CodePageOfLocale(const std::string& locale);

}  // namespace tovrin::platform

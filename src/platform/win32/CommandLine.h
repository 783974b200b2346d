// Reading the program's own command line.
#pragma once

#include <algorithm>
#include <string_view>

namespace tovrin::platform::win32 {

// Whether a command line names anything after the program. The program's name is read
// as the system's splitter reads it: up to the next quote when it starts with one,
// otherwise up to the first space or tab; anything but spaces and tabs after it is an
// argument.
inline bool CommandLineHasArguments(std::wstring_view line) {
    std::size_t end = 0;
    if (!line.empty() && line.front() == L'"') {
        end = line.find(L'"', 1);
        end = end == std::wstring_view::npos ? line.size() : end + 1;
    } else {
        end = std::min(line.find_first_of(L" \t"), line.size());
    }
    return line.find_first_not_of(L" \t", end) != std::wstring_view::npos;
}

}  // namespace tovrin::platform::win32

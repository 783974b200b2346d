// The system's error texts as the program's messages quote them.
#pragma once

#include <string>

namespace tovrin::system {

// The text without trailing blanks, line breaks or full stops: messages add their own.
inline std::string WithoutClosingStop(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n' ||
                             text.back() == '.'))
        text.pop_back();
    return text;
}

}  // namespace tovrin::system

// Letter case of UTF-8 text.
#include "toolkit/TextCase.h"

#include "config/Utf8.h"

namespace tovrin {

std::string FoldCase(const std::string& utf8) { return utf8::ToLower(utf8); }

std::size_t LastCharacterLength(const std::string& utf8) {
    std::size_t n = 0;
    for (auto it = utf8.rbegin(); it != utf8.rend(); ++it) {
        ++n;
        // This walks back over continuation bytes (top bits 10) and stops on the lead byte,
        // counting it. For "aé" the result is 2.
        if ((static_cast<unsigned char>(*it) & 0xC0) != 0x80) break;
    }
    return n;
}

}  // namespace tovrin

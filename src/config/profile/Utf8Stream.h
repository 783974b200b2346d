// Checking and cleaning UTF-8 text that arrives in pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin::profile {

class Utf8Stream {
public:
    // Checks the next piece; false once any byte so far breaks UTF-8. A character may
    // be split between pieces.
    bool check(std::string_view piece);
    // True when the pieces checked so far ended on a whole character.
    bool complete() const { return remaining_ == 0; }
    // True once a byte of 128 or more has been seen.
    bool sawNonAscii() const { return sawNonAscii_; }

    // Appends the piece to out with every broken sequence replaced by U+FFFD.
    void clean(std::string_view piece, std::string& out);
    // The end of the text: a character left unfinished becomes U+FFFD.
    void finishClean(std::string& out);

private:
    // Takes one byte of a multi-byte character; false when it cannot continue it.
    bool takeLead(unsigned char b);

    int remaining_ = 0;         // continuation bytes still expected
    unsigned char low_ = 0x80;  // range of the next continuation byte
    unsigned char high_ = 0xBF;
    bool valid_ = true;
    bool sawNonAscii_ = false;
    std::string partial_;  // bytes of an unfinished character while cleaning
};

}  // namespace tovrin::profile

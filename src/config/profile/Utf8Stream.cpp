// Strict UTF-8 checking (no overlong forms, no surrogates, nothing above U+10FFFF).
#include "config/profile/Utf8Stream.h"

#include <cstdint>
#include <cstring>

namespace tovrin::profile {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

// Sets how many continuation bytes the lead byte needs and the range of the first one. Bytes C0,
// C1, F5 and up, and stray continuation bytes, return false and leave remaining_ untouched.
bool Utf8Stream::takeLead(unsigned char b) {
    low_ = 0x80;
    high_ = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        remaining_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        remaining_ = 2;
        // These narrowed first-byte ranges refuse overlong forms (E0 80), surrogates (ED A0 and
        // up) and anything above U+10FFFF (F4 90 and up).
        if (b == 0xE0) low_ = 0xA0;
        if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        remaining_ = 3;
        if (b == 0xF0) low_ = 0x90;
        if (b == 0xF4) high_ = 0x8F;
    } else {
        return false;
    }
    return true;
}

bool Utf8Stream::check(std::string_view piece) {
    // A failure is sticky: every later piece returns false without being read.
    if (!valid_) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* end = p + piece.size();
    while (p != end) {
        if (remaining_ == 0) {
            // Plain ASCII 32, then eight bytes at a time.
            while (end - p >= 32) {
                std::uint64_t words[4];
                std::memcpy(words, p, 32);
                // Any set high bit stops the fast path, and the byte loop below then finds that
                // byte. memcpy keeps the reads free of alignment rules.
                if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) break;
                p += 32;
            }
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ull) break;
                p += 8;
            }
            if (p == end) break;
            unsigned char b = *p++;
            if (b < 0x80) continue;
            sawNonAscii_ = true;
            if (!takeLead(b)) return valid_ = false;
        } else {
            unsigned char b = *p++;
            if (b < low_ || b > high_) return valid_ = false;
            // Only the first continuation byte has a narrowed range; the rest take the full 80 to
            // BF.
            low_ = 0x80;
            high_ = 0xBF;
            --remaining_;
        }
    }
    return true;
}

void Utf8Stream::clean(std::string_view piece, std::string& out) {
    for (char ch : piece) {
        auto b = static_cast<unsigned char>(ch);
        if (remaining_ > 0) {
            if (b >= low_ && b <= high_) {
                // Bytes wait in partial_ until the character is whole, so a broken one yields a
                // single replacement rather than part of its bytes.
                partial_ += ch;
                low_ = 0x80;
                high_ = 0xBF;
                if (--remaining_ == 0) {
                    out += partial_;
                    partial_.clear();
                }
                continue;
            }
            // The character broke off: it becomes one replacement, and this byte
            // starts afresh.
            out += kReplacement;
            // For example, C3 then 41 gives one replacement, and 41 is then read again below as
            // the letter A.
            partial_.clear();
            remaining_ = 0;
        }
        if (b < 0x80) {
            out += ch;
        } else if (takeLead(b)) {
            partial_.assign(1, ch);
        } else {
            remaining_ = 0;
            out += kReplacement;
        }
    }
}

void Utf8Stream::finishClean(std::string& out) {
    // Resetting lets the same stream clean a fresh text.
    if (remaining_ > 0) out += kReplacement;
    remaining_ = 0;
    partial_.clear();
}

}  // namespace tovrin::profile

// Collecting a profile name or value with bounded memory.
#include "config/profile/BoundedField.h"

#include <algorithm>
#include <cstring>

#include "config/Utf8.h"

namespace tovrin::profile {

// The LF search comes first and the CR search looks only at the bytes before that LF, so the
// earlier of the two wins: for "ab\r\ncd" from 0 the LF is at 3, the CR is found at 2 and 2 is
// returned. pos must not exceed text.size().
std::size_t NextLineEnd(std::string_view text, std::size_t pos) {
    const char* start = text.data() + pos;
    std::size_t length = text.size() - pos;
    if (const void* lf = std::memchr(start, '\n', length))
        length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
    if (const void* cr = std::memchr(start, '\r', length))
        length = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
    return pos + length;
}

// Every piece of state is cleared, the mark included, so text() and overflow() show nothing of the
// previous field.
void BoundedField::reset(std::size_t capChars) {
    text_.clear();
    pendingBlanks_.clear();
    blankCount_ = 0;
    lastCharBytes_ = 0;
    cap_ = capChars;
    chars_ = 0;
    started_ = false;
    overflow_ = false;
    storingChar_ = false;
    marked_ = false;
    markOverflow_ = false;
    markBytes_ = 0;
}

// Blanks before the first other byte are dropped. Later blanks wait in pendingBlanks_ until
// something follows them, so trailing blanks never reach text_. Only cap_ + 1 of them are stored,
// while blankCount_ keeps the real count.
void BoundedField::push(unsigned char byte) {
    if (IsBlank(byte)) {
        if (!started_) return;
        if (pendingBlanks_.size() <= cap_) pendingBlanks_ += static_cast<char>(byte);
        ++blankCount_;
        return;
    }
    started_ = true;
    // A continuation byte is kept only when its lead byte was, so the cap never splits a
    // character. chars_ counts lead bytes only.
    if (utf8::IsContinuation(byte)) {
        if (storingChar_) text_ += static_cast<char>(byte);
        const char b = static_cast<char>(byte);
        noteLastChar({&b, 1}, true);
        return;
    }
    if (blankCount_ > 0) {  // the blanks before this character are inner blanks
        for (char blank : pendingBlanks_) {
            if (chars_ < cap_) {
                text_ += blank;
                ++chars_;
            } else {
                overflow_ = true;
            }
        }
        // Blanks counted but never stored lie beyond the cap as well.
        if (blankCount_ > pendingBlanks_.size()) overflow_ = true;
        pendingBlanks_.clear();
        blankCount_ = 0;
    }
    lastChar_[0] = static_cast<char>(byte);
    lastCharBytes_ = 1;
    storingChar_ = chars_ < cap_;
    if (storingChar_) {
        text_ += static_cast<char>(byte);
        ++chars_;
    } else {
        overflow_ = true;
    }
}

// The run is scanned backwards: first past trailing blanks, then past continuation bytes to the
// lead byte of the last character. The trailing blanks are only counted, since a full field stores
// nothing more.
void BoundedField::pushToFull(std::string_view run) {
    std::size_t last = run.size();
    while (last > 0 && IsBlank(static_cast<unsigned char>(run[last - 1]))) --last;
    if (last > 0) {
        std::size_t lead = last - 1;
        while (lead > 0 && utf8::IsContinuation(static_cast<unsigned char>(run[lead]))) --lead;
        // A run of continuation bytes only: the character began in the last run.
        const bool continues = utf8::IsContinuation(static_cast<unsigned char>(run[lead]));
        noteLastChar(run.substr(lead, last - lead), continues);
        started_ = true;
        blankCount_ = 0;
    }
    blankCount_ += run.size() - last;
    pendingBlanks_.clear();
}

// The bytes of the last character, at most 4: these start it, or (continues) follow
// what it has.
void BoundedField::noteLastChar(std::string_view bytes, bool continues) {
    // Bytes beyond four are dropped, so lastChar_ cannot overrun.
    if (!continues) lastCharBytes_ = 0;
    const std::size_t n = std::min(bytes.size(), sizeof lastChar_ - lastCharBytes_);
    std::memcpy(lastChar_ + lastCharBytes_, bytes.data(), n);
    lastCharBytes_ += n;
}

// The byte length and the overflow flag are recorded now, so text() and overflow() can later
// return the field as it stood before the "]".
void BoundedField::markBracket() {
    marked_ = true;
    markBytes_ = text_.size();
    markOverflow_ = overflow_;
}

}  // namespace tovrin::profile

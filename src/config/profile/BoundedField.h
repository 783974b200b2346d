// One name or value of a profile line, collected byte by byte with bounded memory:
// blanks around it dropped, at most a given number of characters kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin::profile {

// The blanks the profile syntax drops around names and values.
constexpr bool IsBlank(unsigned char b) { return b == ' ' || b == '\t' || b == '\v' || b == '\f'; }

constexpr bool IsLineEnd(unsigned char b) { return b == '\n' || b == '\r'; }

// The offset of the next line end in text from pos on, or text.size().
std::size_t NextLineEnd(std::string_view text, std::size_t pos);

class BoundedField {
public:
    // Starts a new, empty field that keeps at most capChars characters.
    void reset(std::size_t capChars);
    // One byte of UTF-8 text (never a line end).
    void push(unsigned char byte);
    // Remembers the field as it stands now, before a "]" that may close a section name.
    void markBracket();
    // True once more than the cap has been pushed: further text can only change lastChar.
    bool full() const { return overflow_; }
    // Pushes a run of text (no line end) to a full field: only its last character
    // that is not a blank is noted.
    void pushToFull(std::string_view run);

    // The field without its outer blanks, cut to the cap; up to the last mark when one
    // was set.
    std::string_view text() const { return marked_ ? std::string_view(text_).substr(0, markBytes_) : text_; }
    // True when the field (up to the last mark, when set) holds more than the cap.
    bool overflow() const { return marked_ ? markOverflow_ : overflow_; }
    std::size_t chars() const { return chars_; }
    // The last character that is not a blank (UTF-8 bytes).
    std::string_view lastChar() const { return {lastChar_, lastCharBytes_}; }

private:
    std::string text_;
    std::string pendingBlanks_;  // inner blanks, kept only once something follows them
    std::size_t blankCount_ = 0;
    // Pushed byte by byte: a fixed array, where a string would be assigned at every byte.
    char lastChar_[4] = {};
    std::size_t lastCharBytes_ = 0;
    std::size_t cap_ = 0;
    std::size_t chars_ = 0;
    bool started_ = false;
    bool overflow_ = false;
    bool storingChar_ = false;  // the bytes of the current character are kept
    bool marked_ = false;
    bool markOverflow_ = false;
    std::size_t markBytes_ = 0;

    void noteLastChar(std::string_view bytes, bool continues);
};

}  // namespace tovrin::profile

// The profile syntax: "[section]" lines, "key=value" lines, ";" comment lines.
//
// The first section of the wanted name is the only one searched: the scan ends at the
// next section line, or as soon as the wanted key has been found or the key list is
// full. Lines before it are looked at only for their section name.
#include "config/profile/ProfileScanner.h"

#include "config/Utf8.h"

namespace tovrin::profile {

ProfileScanner::ProfileScanner(std::string section, std::optional<std::string> key)
    : section_(std::move(section)),
      key_(std::move(key)),
      sectionChars_(utf8::CountChars(section_)),
      keyChars_(key_ ? utf8::CountChars(*key_) : 0) {}

ProfileScanner::ProfileScanner(OutlineListener& outline)
    : sectionChars_(kOutlineNameChars), keyChars_(0), outline_(&outline) {}

void ProfileScanner::restart() {
    state_ = State::LineStart;
    inSection_ = false;
    done_ = false;
    value_.reset();
    keys_.clear();
    keyListUsed_ = 0;
    line_ = 1;
    afterCarriageReturn_ = false;
    if (outline_) outline_->restart();
}

bool ProfileScanner::feed(std::string_view text) { return outline_ ? feedLines(text) : feedText(text); }

// An outline feeds one line at a time, so that the listener hears each name while
// line_ is still its line.
bool ProfileScanner::feedLines(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = NextLineEnd(text, start);
        if (end == text.size()) {
            feedText(text.substr(start));
            afterCarriageReturn_ = false;
            break;
        }
        feedText(text.substr(start, end + 1 - start));
        const bool crlf = text[end] == '\n' && afterCarriageReturn_ && end == start;
        if (!crlf) ++line_;
        afterCarriageReturn_ = text[end] == '\r';
        start = end + 1;
    }
    return false;
}

bool ProfileScanner::feedText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !done_) {
        auto b = static_cast<unsigned char>(text[i]);
        switch (state_) {
            case State::LineStart:
                if (IsBlank(b) || IsLineEnd(b)) break;
                if (b == '[') {
                    state_ = State::Section;
                    field_.reset(sectionChars_);
                } else if (b == ';' || !inSection_) {
                    state_ = State::SkipLine;
                } else {
                    state_ = State::Key;
                    field_.reset(outline_ ? kOutlineNameChars : key_ ? keyChars_ : keyListRoom());
                    if (b == '=') endKeyName();  // the name ends before it starts
                    else field_.push(b);
                }
                break;
            case State::Section:
                if (field_.full() && !IsLineEnd(b)) {  // too long to match: only a later "]" matters
                    std::size_t end = NextLineEnd(text, i);
                    if (text.substr(i, end - i).find(']') != std::string_view::npos) field_.markBracket();
                    i = end;
                    continue;
                }
                if (IsLineEnd(b)) {
                    endSectionLine();
                } else {
                    if (b == ']') field_.markBracket();
                    field_.push(b);
                }
                break;
            case State::Key:
                if (field_.full() && b != '=' && !IsLineEnd(b)) {  // the rest of the name only needs skipping
                    std::size_t end = text.find_first_of("=\r\n", i);
                    i = end == std::string_view::npos ? text.size() : end;
                    continue;
                }
                if (IsLineEnd(b)) state_ = State::LineStart;  // no "=": not a key
                else if (b == '=') endKeyName();
                else field_.push(b);
                break;
            case State::Value:
                if (field_.full() && !IsLineEnd(b)) {  // beyond the cap only the last character counts
                    std::size_t end = NextLineEnd(text, i);
                    field_.pushToFull(text.substr(i, end - i));
                    i = end;
                    continue;
                }
                if (IsLineEnd(b)) endValue();
                else field_.push(b);
                break;
            case State::SkipLine: {
                std::size_t end = NextLineEnd(text, i);
                if (end == text.size()) return done_;
                i = end;
                state_ = State::LineStart;
                break;
            }
        }
        ++i;
    }
    return done_;
}

void ProfileScanner::finish() {
    if (done_) return;
    if (state_ == State::Section) endSectionLine();
    if (state_ == State::Value) endValue();
    state_ = State::LineStart;
    done_ = true;
}

// A section line names the text between "[" and the last "]" (the rest of the line
// when there is none), without its outer blanks.
void ProfileScanner::endSectionLine() {
    state_ = State::LineStart;
    if (outline_) {
        outline_->section(field_.text(), line_);
        inSection_ = true;
        return;
    }
    if (inSection_) {  // the wanted section ends here
        done_ = true;
        return;
    }
    if (!field_.overflow() && utf8::EqualIgnoringCase(field_.text(), section_)) inSection_ = true;
}

void ProfileScanner::endKeyName() {
    state_ = State::SkipLine;
    if (field_.text().empty() && !field_.overflow()) return;  // no name: not a key
    if (outline_) {
        outline_->key(field_.text(), line_);
        return;
    }
    if (key_) {
        if (!field_.overflow() && utf8::EqualIgnoringCase(field_.text(), *key_)) {
            state_ = State::Value;
            field_.reset(kMaxValueChars + 1);  // one more for an opening quote
        }
        return;
    }
    keys_.emplace_back(field_.text());
    keyListUsed_ += utf8::CountChars(keys_.back()) + 1;
    if (field_.overflow() || keyListRoom() == 0) done_ = true;  // the list is full
}

// Room for the next name: the list ends with the name's zero and one more zero.
std::size_t ProfileScanner::keyListRoom() const {
    return keyListUsed_ + 2 >= kKeyListSize ? 0 : kKeyListSize - keyListUsed_ - 2;
}

// The value without its outer blanks and without one pair of matching outer quotes.
void ProfileScanner::endValue() {
    std::string_view text = field_.text();
    const bool longer = field_.overflow();
    if (!text.empty() && (text.front() == '"' || text.front() == '\'') && (longer || field_.chars() >= 2) &&
        field_.lastChar() == text.substr(0, 1)) {
        text.remove_prefix(1);
        if (!longer) text.remove_suffix(1);
    }
    value_ = std::string(utf8::CutToChars(text, kMaxValueChars));
    state_ = State::LineStart;
    done_ = true;
}

}  // namespace tovrin::profile
